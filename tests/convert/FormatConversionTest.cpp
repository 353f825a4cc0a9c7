/*
 * Runs the whole convert command against a scripted user and checks the file it writes, the
 * messages it shows and the state it leaves behind. The fixture saves a small red bitmap as the
 * source; a test queues the save dialog's answers in the prompter, and convert() then builds the
 * command with hooks that record its calls and answer the options dialog through a callback. The
 * answers must be queued before convert(), because run() asks for them while it executes. Results
 * are read back from disk, from the settings and from the recorded hook values.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <optional>
#include <sys/stat.h>

#include "TestEnvironment.h"
#include "convert/FormatConversion.h"
#include "convert/SaveOptionsModel.h"
#include "imaging/IcoWriter.h"
#include "imaging/ImagingComponent.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"

namespace {

using gw::FilterMode;
using gw::SaveOptionsModel;

// Each test starts from a 64 x 32 solid red source. The 2:1 shape matters to the icon test, where
// a kept and a stretched aspect ratio must give different pixels.
class Conversion : public testing::Test {
 protected:
  Conversion() {
    folder = gw::test::dataHome() + QStringLiteral("/My Pics");
    QDir().mkpath(folder);
    source = folder + QStringLiteral("/cat.bmp");
    QImage wide(64, 32, QImage::Format_RGB32);
    wide.fill(QColor(200, 0, 0));
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(wide.save(source, "BMP"));
    // Snapshot of the encoded file, so that a test can show byte for byte that a conversion left
    // its source alone.
    sourceBytes = gw::test::readFile(source);
    values.currentFile = source;
    // The depth of a written icon follows the screen, so it is pinned here to keep results
    // independent of the machine running the tests.
    desktop.forceScreenDepth(24);
  }

  // Runs the command; the options dialog is answered by `answer`.
  void convert(std::function<void(SaveOptionsModel&)> answer) {
    gw::FormatConversion::Hooks hooks;
    // Keeps the requested mode and reports success. A test that expects no listing change checks
    // that the optional is still empty.
    hooks.switchListing = [this](FilterMode mode) -> gw::Status {
      listing = mode;
      return gw::success();
    };
    hooks.restoreCaption = [this] { ++captionRestores; };
    hooks.showOptions = [this, answer](SaveOptionsModel& model) {
      // Recorded before the answer runs, because most answers select another entry and the tests
      // want the one the command had preselected.
      shownEntry = model.selectedEntry();
      answer(model);
    };
    // A new command is built for each call, so a test that converts several times carries over
    // only the fixture's members, the settings and the files on disk.
    gw::FormatConversion command(gw::AppContext{prompter, desktop, values}, hooks);
    command.run();
  }

  // Builds an answer that picks an entry, optionally a depth, and presses OK. With bits at 0 the
  // depth set by the entry stays. The entry has to be chosen first: it decides which depths are
  // enabled and may select one itself, which would override an earlier click.
  static std::function<void(SaveOptionsModel&)> choose(int entry, int bits = 0) {
    return [entry, bits](SaveOptionsModel& model) {
      model.selectEntry(entry);
      if (bits != 0) model.clickDepth(bits);
      model.ok();
    };
  }

  QString folder;
  QString source;
  QByteArray sourceBytes;
  gw::SharedValues values;
  gw::ScriptedPrompter prompter;
  gw::Desktop desktop;
  // Empty until the matching hook is called, so an empty value proves that the listing was not
  // switched or that the options dialog never opened.
  std::optional<FilterMode> listing;
  std::optional<int> shownEntry;
  int captionRestores = 0;
};

// A single prompter call means the command stopped at the warning and never reached the save
// dialog.
TEST_F(Conversion, NothingSelected) {
  values.currentFile.clear();
  convert(choose(19));
  ASSERT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("FYI"));
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("No image to convert!\n(Click on an image to select it first)"));
  EXPECT_EQ(prompter.lastCall().icon, gw::MessageIcon::Warning);
  EXPECT_FALSE(shownEntry);
}

TEST_F(Conversion, SaveDialogStartsBesideTheSourceUntilAFolderIsStored) {
  prompter.cancel();
  convert(choose(19));
  ASSERT_EQ(prompter.calls().size(), 1u);
  // absolutePath() ends without a slash, while the command passes the folder with one.
  EXPECT_EQ(prompter.lastCall().file.initialFolder, QFileInfo(source).absolutePath() + QLatin1Char('/'));
  EXPECT_EQ(gw::settings::read(gw::settings::ImageSaveDir), QString());
}

TEST_F(Conversion, SaveDialogAsksInTheStoredFolder) {
  gw::settings::write(gw::settings::ImageSaveDir, folder + QLatin1Char('/'));
  prompter.cancel();
  convert(choose(19));
  // The cancelled dialog is the only call: cancelling brings up no message, and neither the
  // options dialog nor the listing follows.
  ASSERT_EQ(prompter.calls().size(), 1u);
  const gw::FileRequest& asked = prompter.lastCall().file;
  EXPECT_EQ(asked.title, QStringLiteral("Convert cat.bmp to"));
  EXPECT_EQ(asked.filter, QStringLiteral("All Files|*.*"));
  EXPECT_EQ(asked.initialFolder, folder + QLatin1Char('/'));
  EXPECT_EQ(asked.fileName, QString());
  EXPECT_TRUE(asked.overwritePrompt);
  EXPECT_TRUE(asked.pathMustExist);
  EXPECT_FALSE(shownEntry);
  EXPECT_FALSE(listing);
}

TEST_F(Conversion, SameFileIsRefused) {
  // The overwrite question of the dialog comes first, then the refusal.
  prompter.chooseFile(source).answer(gw::Answer::Yes);
  convert(choose(19));
  // The overwrite question counts as a message too, so the refusal is looked for at the end of the
  // list.
  const auto messages = prompter.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().title, QStringLiteral("ERROR"));
  EXPECT_EQ(messages.back().text, QStringLiteral("Source and destination file is the same. Cannot convert."));
  EXPECT_FALSE(shownEntry);
  EXPECT_EQ(gw::test::readFile(source), sourceBytes);
}

// The extension typed in the save dialog preselects the entry without regard to case; an unknown
// or absent one gives entry 0. Each case cancels the options, which must leave no file, no listing
// change and no stored folder.
TEST_F(Conversion, OptionsOpenOnTheEntryOfTheTargetExtension) {
  const struct {
    const char* name;
    int entry;
  } cases[] = {{"out.gif", 26}, {"out.xyz", 0}, {"out.png", 14},  {"out.BMP", 19},
               {"out.ico", 24}, {"out", 0},     {"out.webp", 27}, {"out.ICNS", 28}};
  for (const auto& c : cases) {
    // Without the reset, a value left by the previous case could satisfy the check.
    shownEntry.reset();
    prompter.chooseFile(folder + QLatin1Char('/') + QString::fromUtf8(c.name));
    convert([](SaveOptionsModel& model) { model.cancel(); });
    EXPECT_EQ(shownEntry, c.entry) << c.name;
    EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + QString::fromUtf8(c.name))) << c.name;
  }
  EXPECT_FALSE(listing);
  EXPECT_EQ(gw::settings::read(gw::settings::ImageSaveDir), QString());
}

TEST_F(Conversion, NameWithoutExtensionGetsTheFormatsOwn) {
  prompter.chooseFile(folder + QStringLiteral("/copy"));
  // Entry 12 yields format code 74, whose extension is bmp, so "copy" becomes copy.bmp. The 24
  // replaces the 8 bits that this entry selects by itself, and is checked in the written file
  // below.
  convert(choose(12, 24));  // OS/2 BMP
  const QString written = folder + QStringLiteral("/copy.bmp");
  ASSERT_TRUE(QFile::exists(written)) << prompter.messages().size();
  const auto info = gw::ImagingComponent::fileInfo(written);
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info->width, 64);
  EXPECT_EQ(info->height, 32);
  EXPECT_EQ(info->bitsPerPixel, 24);
  EXPECT_EQ(gw::test::readFile(source), sourceBytes);

  // Stored folder (its case kept, with a trailing slash), entry, and listing.
  EXPECT_EQ(gw::settings::read(gw::settings::ImageSaveDir), folder + QLatin1Char('/'));
  EXPECT_EQ(gw::settings::read(gw::settings::ImageSaveFormat), QStringLiteral("12"));
  EXPECT_EQ(listing, FilterMode::AllFiles);
  EXPECT_EQ(captionRestores, 1);
  EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(Conversion, CompletedNameIsCheckedAgain) {
  // "cat" + the bitmap's extension is the source itself.
  prompter.chooseFile(folder + QStringLiteral("/cat"));
  convert(choose(19));
  // Exactly one message: the refusal came without an overwrite question before it.
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.messages().front().text,
            QStringLiteral("Source and destination file is the same. Cannot convert."));
  EXPECT_EQ(gw::test::readFile(source), sourceBytes);

  // Another existing file is replaced only when the user agrees.
  const QString other = gw::test::writeFile(folder + QStringLiteral("/dog.bmp"), "keep me");
  prompter.clear();
  prompter.chooseFile(folder + QStringLiteral("/dog")).answer(gw::Answer::No);
  convert(choose(19));
  EXPECT_EQ(gw::test::readFile(other), QByteArray("keep me"));
  // The question names the completed path, dog.bmp, and not the "dog" that was typed.
  EXPECT_EQ(prompter.messages().back().text, other + QStringLiteral(" already exists.\nDo you want to replace it?"));

  prompter.chooseFile(folder + QStringLiteral("/dog")).answer(gw::Answer::Yes);
  convert(choose(19));
  // The old content was plain text and would load as a null image, so a 64 x 32 size proves that
  // the file was replaced.
  EXPECT_EQ(QImage(other).size(), QSize(64, 32));
}

// With the ratio kept, 64 x 32 shrinks to 32 x 16 and fills rows 0 to 15, leaving rows 16 to 31 to
// the background. Stretched, it covers all 32 rows. Pixel (16, 4) is therefore red in both runs,
// and (16, 28) tells them apart.
TEST_F(Conversion, IconKeepsTheAspectRatioWhenAsked) {
  const QColor background = QGuiApplication::palette().color(QPalette::Base);
  for (const bool preserve : {true, false}) {
    values.preserveAspectRatio = preserve;
    const QString icon = folder + (preserve ? QStringLiteral("/kept.ico") : QStringLiteral("/stretched.ico"));
    prompter.chooseFile(icon);
    convert([](SaveOptionsModel& model) { model.ok(); });
    // The answer only pressed OK, so entry 24 came from the .ico name.
    EXPECT_EQ(shownEntry, 24);
    ASSERT_TRUE(QFile::exists(icon)) << preserve;
    const QImage read(icon);
    ASSERT_EQ(read.size(), QSize(32, 32)) << preserve;
    EXPECT_EQ(read.pixelColor(16, 4), QColor(200, 0, 0)) << preserve;
    EXPECT_EQ(read.pixelColor(16, 28), preserve ? background : QColor(200, 0, 0)) << preserve;
    // The bottom left corner must be opaque in both runs: the area below a kept picture is
    // painted, not left transparent.
    EXPECT_EQ(read.pixelColor(0, 31).alpha(), 255) << preserve;
    EXPECT_EQ(listing, FilterMode::IconsOnly);
    EXPECT_EQ(gw::settings::read(gw::settings::ImageSaveFormat), QStringLiteral("24"));
  }
  // The work bitmap is still on disk after the command has ended.
  EXPECT_TRUE(QFile::exists(gw::userWorkFile(QStringLiteral("glyphwrk.bmp"))));
  EXPECT_TRUE(prompter.messages().empty());
}

// The user clicks 4 bits, but on a 16-bit screen the icon is written with 16.
TEST_F(Conversion, IconDepthFollowsTheDisplay) {
  desktop.forceScreenDepth(16);
  const QString icon = folder + QStringLiteral("/deep.ico");
  prompter.chooseFile(icon);
  convert([](SaveOptionsModel& model) {
    model.clickDepth(4);
    model.ok();
  });
  const QByteArray bytes = gw::test::readFile(icon);
  // The bit count takes two bytes, at offsets 36 and 37, so the file must be long enough before it
  // is indexed. The 22 below is the 6-byte icon header plus one 16-byte directory entry, and 14 is
  // the field's place in the information header. The low byte is enough for 16.
  ASSERT_GT(bytes.size(), 38);
  // The bit count of the icon image's information header.
  EXPECT_EQ(static_cast<uchar>(bytes.at(22 + 14)), 16);
  EXPECT_TRUE(prompter.messages().empty());
}

// An icon file holding a 16 x 16 red image first and a 32 x 32 blue one
// second, as many icons order their sizes.
QByteArray twoSizeIcon() {
  QByteArray directory;
  QByteArray images;
  // Icon files store numbers low byte first: 38 becomes 26 00 in hexadecimal, and le32 adds two
  // zero bytes by writing the low half before the high half.
  const auto le16 = [](QByteArray& out, int v) { out.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
  const auto le32 = [&](QByteArray& out, qint64 v) {
    le16(out, int(v & 0xffff));
    le16(out, int((v >> 16) & 0xffff));
  };
  // The file header is a reserved 0, type 1 for an icon, and the number of images.
  le16(directory, 0);
  le16(directory, 1);
  le16(directory, 2);
  // Offsets count from the start of the file, so the first image lies behind the 6-byte header and
  // two 16-byte directory entries, at 38.
  const int dataStart = 6 + 2 * 16;
  for (const auto& [side, colour] : {std::pair{16, QColor(Qt::red)}, std::pair{32, QColor(Qt::blue)}}) {
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(colour);
    const gw::Outcome<QByteArray> single = gw::imaging::encodeIco(picture, 24);
    EXPECT_TRUE(single);
    // A single-image icon has 22 bytes of header and directory before its image data, which is cut
    // out here for reuse.
    const QByteArray dib = single->mid(22);
    directory.append(single->mid(6, 8));  // size, colours, planes, bits
    le32(directory, dib.size());
    // Must be computed before the append below: images then holds only the earlier pictures,
    // giving 38 for the first and 38 plus the first picture's length for the second.
    le32(directory, dataStart + images.size());
    images.append(dib);
  }
  return directory + images;
}

TEST_F(Conversion, IconSourceGivesTheImageTheAlbumShows) {
  values.currentFile = gw::test::writeFile(folder + QStringLiteral("/sizes.ico"), twoSizeIcon());
  const QString target = folder + QStringLiteral("/sizes.bmp");
  prompter.chooseFile(target);
  convert(choose(19, 24));
  EXPECT_TRUE(prompter.messages().empty());
  const QImage written(target);
  // Taking the first image in the file would give 16 x 16 and red, so both size and colour show
  // that the larger one was converted.
  ASSERT_EQ(written.size(), QSize(32, 32));
  EXPECT_EQ(written.pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(Conversion, FailedSaveIsReportedAndEndsTheCommand) {
  // "0" is a valid answer to the FlashPix type question, so the command gets past the options and
  // fails in the save itself.
  prompter.chooseFile(folder + QStringLiteral("/out.fpx")).type(QStringLiteral("0"));
  convert([](SaveOptionsModel& model) { model.ok(); });
  EXPECT_EQ(shownEntry, 23);
  const auto messages = prompter.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().title, QStringLiteral("UNEXPECTED ERROR! (GLYPHW1: FormatConversion)"));
  EXPECT_EQ(messages.front().icon, gw::MessageIcon::Critical);
  EXPECT_EQ(desktop.beepCount(), 1);
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/out.fpx")));
  // Hidden files are listed as well, so that a leftover temporary file in the folder would be
  // noticed.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cat.bmp")});
  EXPECT_FALSE(listing);
  EXPECT_EQ(gw::settings::read(gw::settings::ImageSaveDir), QString());
}

TEST_F(Conversion, UnreadableSourceIsReported) {
  const QString broken = gw::test::writeFile(folder + QStringLiteral("/broken.png"), "not a picture at all");
  // Named pipes are never opened: reading one would wait for a writer.
  QStringList sources{broken};
  for (const QString& name : {QStringLiteral("/pipe.gif"), QStringLiteral("/pipe.ico")}) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + name).constData(), 0600), 0);
    sources.append(folder + name);
  }
  for (const QString& unreadable : sources) {
    SCOPED_TRACE(unreadable.toStdString());
    // A fresh prompter and an empty listing make the checks below count only what this source
    // caused.
    prompter = gw::ScriptedPrompter();
    listing.reset();
    values.currentFile = unreadable;
    prompter.chooseFile(folder + QStringLiteral("/out.bmp"));
    convert(choose(19));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages().front().title, QStringLiteral("UNEXPECTED ERROR! (GLYPHW1: FormatConversion)"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/out.bmp")));
    EXPECT_FALSE(listing);
  }
}

}  // namespace
