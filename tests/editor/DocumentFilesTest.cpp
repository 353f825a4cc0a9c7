// Opening, Save and Save As with their three ways of writing, restoring
// the original, and the clipboard.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "EditorTestSupport.h"
#include "TestEnvironment.h"
#include "editor/DocumentFiles.h"
#include "icons/IconFile.h"
#include "ScriptedPrompter.h"

namespace gw::editor::test {
namespace {

// Runs the file commands against a temporary folder, with scripted answers in place of dialogs and
// a desktop of fixed depth that counts beeps. Members are constructed in the order they are
// declared, so context and files must stay below the objects they are built from.
class DocumentFilesTest : public testing::Test {
 protected:
  DocumentFilesTest() { desktop.forceScreenDepth(24); }

  QString path(const QString& name) const { return folder.filePath(name); }
  // A document with one opaque red pixel at (1,1) and the rest transparent.
  void drawSomething() {
    document.adopt(planesWith({{{1, 1}, kRed}}));
    // Set by hand so that a test can see whether a save clears the flag or leaves it.
    values.imageChanged = true;
  }
  QString writeIcon(const QString& name, const IconPlanes& planes) {
    // EXPECT, because a failing ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(writeIcon4WithMask(planes.color, planes.mask, path(name)).ok());
    return path(name);
  }

  QTemporaryDir folder;
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
  // White is the window colour that the preview shows through transparent pixels.
  EditorDocument document{0xFFFFFFFF};
  DocumentFiles files{context, document};
};

TEST_F(DocumentFilesTest, EverySavePathWritesItsFormat) {
  // The sizes are those of one 32 x 32 picture: 22 bytes of icon headers, 40 of bitmap header, the
  // palette, the pixels and 128 of mask. At 4 bits that is 22 + 40 + 64 + 512 + 128 = 766, at 8
  // bits 22 + 40 + 1024 + 1024 + 128 = 2238. At 16 bits there is no palette but twice the pixel
  // data, hence the same 2238. Transparency survives at 4 bits alone, and "four.ICO" shows that
  // the extension's case does not matter.
  const struct {
    const char* name;
    const char* depth;
    qint64 bytes;
    bool transparencyKept;
  } cases[] = {{"four.ICO", "4", 766, true},
               {"eight.ico", "8", 2238, false},
               {"sixteen.ico", "16", 2238, false},
               {"full.ico", "24", 3262, false}};
  for (const auto& c : cases) {
    // Needed in every pass, since a successful save clears the changed flag.
    drawSomething();
    values.editFileName = path(QString::fromLatin1(c.name));
    // Answers are queued before the call that asks for them, here the depth question inside
    // save().
    prompter.type(QString::fromLatin1(c.depth));
    EXPECT_EQ(files.save(), SaveResult::Written) << c.name;
    EXPECT_EQ(QFileInfo(values.editFileName).size(), c.bytes) << c.name;
    const Outcome<IconImage> back = readIconFile(values.editFileName);
    ASSERT_TRUE(back.ok()) << c.name;
    const IconPlanes planes = IconPlanes::fromIcon(*back);
    // A white mask means transparent. Pixel (5,5) was not drawn, so it tells whether the mask was
    // written; (1,1) was drawn and must be opaque at every depth.
    EXPECT_EQ(planes.maskIsWhite(5, 5), c.transparencyKept) << c.name;
    EXPECT_FALSE(planes.maskIsWhite(1, 1)) << c.name;
    EXPECT_EQ(planes.color.pixel(1, 1), kRed) << c.name;
    EXPECT_FALSE(values.imageChanged) << c.name;
    EXPECT_TRUE(values.albumNeedsRefresh) << c.name;
    EXPECT_EQ(prompter.lastCall().title, QStringLiteral("COLOR DEPTH"));
    EXPECT_EQ(prompter.lastCall().defaultText, QStringLiteral("4"));
  }
}

TEST_F(DocumentFilesTest, OtherNamesGetTheBitmapOfThePreview) {
  drawSomething();
  values.editFileName = path(QStringLiteral("shown.bmp"));
  prompter.type(QStringLiteral("4"));
  ASSERT_EQ(files.save(), SaveResult::Written);
  const QImage written(values.editFileName, "BMP");
  ASSERT_EQ(written.size(), QSize(32, 32));
  EXPECT_EQ(written.pixel(1, 1), kRed);
  EXPECT_EQ(written.pixel(5, 5), 0xFFFFFFFFu);  // transparent shows the window colour
  // 54 bytes of headers and three bytes a pixel: the bitmap has 24 bits although the answer was 4.
  // Rows of 96 bytes need no padding.
  EXPECT_EQ(QFileInfo(values.editFileName).size(), 54 + 32 * 32 * 3);
}

TEST_F(DocumentFilesTest, AnUntitledImageAsksForANameAndCancellingKeepsTheChange) {
  // Both an empty name and a path ending in UNTITLED count as having no name.
  for (const QString& name : {QString(), QStringLiteral("/some/where/UNTITLED")}) {
    drawSomething();
    values.editFileName = name;
    values.editNewImage = true;
    prompter.cancel();
    EXPECT_EQ(files.save(), SaveResult::NotWritten);
    EXPECT_EQ(prompter.lastCall().kind, PromptCall::Kind::SaveFile);
    EXPECT_EQ(prompter.lastCall().file.filter, QStringLiteral("Icon Files (*.ico)|*.ico|Bitmap Files (*.bmp)|*.bmp"));
    EXPECT_TRUE(prompter.lastCall().file.overwritePrompt);
    EXPECT_EQ(values.editFileName, name);
    // Nothing was written, so closing must still ask.
    EXPECT_TRUE(values.imageChanged);
    EXPECT_FALSE(values.albumNeedsRefresh);
    // No name was chosen: the image is still a new one.
    EXPECT_TRUE(values.editNewImage);
  }
}

TEST_F(DocumentFilesTest, AnEmptyDepthAnswerWritesNothing) {
  drawSomething();
  // The answers are used in the order of the questions: the file first, then the depth.
  prompter.chooseFile(path(QStringLiteral("new.ico"))).type(QString());
  EXPECT_EQ(files.saveAs(), SaveResult::NotWritten);
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("new.ico"))));
  // The chosen name is taken over before the depth is asked, so it stays even though nothing was
  // written; the flags below still describe an unsaved new image.
  EXPECT_EQ(values.editFileName, path(QStringLiteral("new.ico")));
  EXPECT_TRUE(values.imageChanged);
  EXPECT_TRUE(values.editNewImage);
  EXPECT_FALSE(values.albumNeedsRefresh);
}

TEST_F(DocumentFilesTest, WithACommandLineABitmapGoesToTheChosenName) {
  const QString commandLine = writeIcon(QStringLiteral("opened.ico"), planesWith({{{0, 0}, kBlue}}));
  const QByteArray before = gw::test::readFile(commandLine);
  values.commandLineFile = commandLine;
  files.open();
  prompter.chooseFile(path(QStringLiteral("copy.bmp"))).type(QStringLiteral("8"));
  EXPECT_EQ(files.saveAs(), SaveResult::Written);
  EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("copy.bmp"))));
  // Compared byte for byte, because Save As must write to the chosen name and leave the file from
  // the command line alone.
  EXPECT_EQ(gw::test::readFile(commandLine), before);
}

TEST_F(DocumentFilesTest, WriteFailuresAreReported) {
  // A folder that bears the icon's name makes the write fail although its parent exists.
  QDir(folder.path()).mkdir(QStringLiteral("taken.ico"));
  // The two ways of writing report differently: a failed icon gives a plain message and no beep, a
  // failed bitmap gives the titled error and one beep.
  const struct {
    QString target;
    QString title;
    QString text;
    int beeps;
  } cases[] = {
      {path(QStringLiteral("taken.ico")), QStringLiteral("SAVE ERROR"), QStringLiteral("Error writing file."), 0},
      {path(QStringLiteral("missing/x.bmp")), QStringLiteral("UNEXPECTED ERROR! (GLYPHED3: C_Save2)"),
       QStringLiteral("Path not found"), 1},
  };
  for (const auto& c : cases) {
    drawSomething();
    // Reset in each pass, so that finding it true afterwards shows that a failed save sets it too.
    values.albumNeedsRefresh = false;
    values.editFileName = c.target;
    // Beeps add up over the cases, so the difference is what counts.
    const int beepsBefore = desktop.beepCount();
    prompter.type(QStringLiteral("4"));
    EXPECT_EQ(files.save(), SaveResult::Failed);
    ASSERT_FALSE(prompter.messages().empty());
    EXPECT_EQ(prompter.messages().back().title, c.title);
    EXPECT_EQ(prompter.messages().back().text, c.text);
    EXPECT_EQ(prompter.messages().back().icon, MessageIcon::Critical);
    EXPECT_EQ(desktop.beepCount() - beepsBefore, c.beeps);
    EXPECT_TRUE(values.imageChanged);
    EXPECT_TRUE(values.albumNeedsRefresh);
  }
}

TEST_F(DocumentFilesTest, OpeningChoosesItsSource) {
  // The two files differ in the place and colour of their one pixel, so the opened document shows
  // which of them was read.
  const IconPlanes marked = planesWith({{{3, 4}, kGreen}});
  const QString icon = writeIcon(QStringLiteral("a.ico"), marked);
  const QString other = writeIcon(QStringLiteral("b.ico"), planesWith({{{9, 9}, kBlue}}));
  // An empty last field means that nothing is opened and the document is blank; the programs
  // filter gives this even with a file name present.
  const struct {
    const char* name;
    QString commandLine;
    QString editFileName;
    bool newImage;
    FilterMode mode;
    QString opened;
  } cases[] = {
      {"icons only", {}, icon, false, FilterMode::IconsOnly, icon},
      {"all files", {}, icon, false, FilterMode::AllFiles, icon},
      {"a pattern", {}, icon, false, FilterMode::ChosenPattern, icon},
      {"programs: nothing", {}, icon, false, FilterMode::ProgramsAndLibraries, {}},
      {"new image", {}, {}, true, FilterMode::IconsOnly, {}},
      {"the command line wins", icon, other, false, FilterMode::IconsOnly, icon},
  };
  for (const auto& c : cases) {
    // Assigned in place rather than replaced, because the context keeps working on this same
    // object.
    values = SharedValues{};
    values.commandLineFile = c.commandLine;
    values.editFileName = c.editFileName;
    values.editNewImage = c.newImage;
    values.filterMode = c.mode;
    files.open();
    EXPECT_EQ(files.originalFileName(), c.opened) << c.name;
    const IconPlanes expected = c.opened.isEmpty() ? IconPlanes::blank() : marked;
    EXPECT_EQ(document.editingIcon(), expected) << c.name;
    // Opening sets the snapshot as well as the icon, for a blank document too.
    EXPECT_EQ(document.snapshot(), expected) << c.name;
    EXPECT_EQ(files.originalPicture().isNull(), c.opened.isEmpty()) << c.name;
  }
  EXPECT_TRUE(prompter.messages().empty());
}

TEST(IconPlanes, AnIconWithAlphaIsTransparentWhereItsAlphaIs) {
  // A 32-bit icon whose AND mask is left all opaque: its alpha decides.
  IconImage icon;
  icon.bitsPerPixel = 32;
  icon.color = QImage(32, 32, QImage::Format_ARGB32);
  // White on purpose: under a transparent mask, a colour other than black would invert the screen,
  // so the conversion has to turn these pixels black.
  icon.color.fill(qRgba(255, 255, 255, 0));
  icon.color.setPixel(1, 0, qRgba(0, 255, 0, 255));
  icon.color.setPixel(2, 0, qRgba(0, 0, 255, 128));
  icon.mask = QImage(32, 32, QImage::Format_Mono);
  icon.mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  icon.mask.fill(0);
  // A half-transparent edge pixel its mask makes transparent.
  icon.color.setPixel(3, 0, qRgba(255, 0, 0, 60));
  // Index 1 is white in the mask's colour table, so this pixel is transparent despite its alpha of
  // 60.
  icon.mask.setPixel(3, 0, 1);
  const IconPlanes planes = IconPlanes::fromIcon(icon);
  EXPECT_EQ(opaquePixels(planes), (std::vector<QString>{"1,0", "2,0"}));
  EXPECT_EQ(planes.color.pixel(1, 0), kGreen);
  // An alpha of 128 becomes a fully opaque pixel of the same colour, since the planes hold no
  // partial transparency.
  EXPECT_EQ(planes.color.pixel(2, 0), kBlue);
  // Transparent, not inverting.
  EXPECT_EQ(pixelsNot(planes.color, 0xFF000000), (std::vector<QString>{"1,0", "2,0"}));
}

TEST_F(DocumentFilesTest, AnUnreadableFileOpensTheBlankIconAfterAMessage) {
  const QString broken = gw::test::writeFile(path(QStringLiteral("broken.ico")), QByteArray("not an icon at all"));
  // From the album and from the command line alike.
  for (const bool commandLine : {false, true}) {
    values = SharedValues{};
    // Messages pile up over both passes; comparing with the count before proves exactly one new
    // message.
    const size_t reported = prompter.messages().size();
    (commandLine ? values.commandLineFile : values.editFileName) = broken;
    values.filterMode = FilterMode::IconsOnly;
    files.open();
    ASSERT_EQ(prompter.messages().size(), reported + 1) << commandLine;
    EXPECT_EQ(prompter.messages().back().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(prompter.messages().back().text.contains(broken));
    EXPECT_EQ(document.editingIcon(), IconPlanes::blank());
    EXPECT_TRUE(files.originalFileName().isEmpty());
    EXPECT_FALSE(files.restoreOriginal());
    // Saving the blank icon asks for a name instead of replacing the file.
    const QByteArray unreadable = gw::test::readFile(broken);
    // The new-image flag and the emptied command-line name together keep the next save from going
    // to the unreadable file.
    EXPECT_TRUE(values.editNewImage) << commandLine;
    EXPECT_TRUE(values.commandLineFile.isEmpty()) << commandLine;
    prompter.cancel();
    EXPECT_EQ(files.save(), SaveResult::NotWritten) << commandLine;
    EXPECT_EQ(prompter.lastCall().kind, PromptCall::Kind::SaveFile) << commandLine;
    EXPECT_EQ(gw::test::readFile(broken), unreadable);
  }
}

// A damaged TIFF that once ended the program through a library's stale
// message handler: the editor opens it (or reports it) and goes on.
TEST_F(DocumentFilesTest, ADamagedTiffOpensWithoutEndingTheEditor) {
  const QString damaged = gw::test::fixturePath(QStringLiteral("damaged.tif"));
  values.commandLineFile = damaged;
  files.open();
  // Here the file has to open, and its original picture keeps the size of 24 x 17 instead of being
  // brought to the icon's 32 x 32.
  EXPECT_EQ(files.originalFileName(), damaged);
  EXPECT_FALSE(files.originalPicture().isNull());
  EXPECT_EQ(files.originalPicture().size(), QSize(24, 17));
}

TEST_F(DocumentFilesTest, RestoreOriginalReloadsTheFileAndKeepsTheSnapshot) {
  const IconPlanes marked = planesWith({{{3, 4}, kGreen}});
  values.editFileName = writeIcon(QStringLiteral("a.ico"), marked);
  values.filterMode = FilterMode::IconsOnly;
  files.open();
  // Changes the icon and takes the snapshot after that, so snapshot and file differ. Restoring
  // must bring back the file's icon without replacing the snapshot.
  document.planes().paint(0, 0, kRed, 0xFF000000);
  document.updateIcon();
  document.takeSnapshot();
  const IconPlanes snapshot = document.snapshot();
  EXPECT_TRUE(files.restoreOriginal());
  EXPECT_EQ(document.editingIcon(), marked);
  EXPECT_EQ(document.snapshot(), snapshot);
}

TEST_F(DocumentFilesTest, CopyThenPasteGivesThePreviewBackOpaque) {
  drawSomething();
  // drawSomething() sets this flag, so it is cleared here to show that pasting sets it again.
  values.imageChanged = false;
  files.copyToClipboard();
  ASSERT_TRUE(files.pasteFromClipboard());
  EXPECT_TRUE(values.imageChanged);
  const IconPlanes& icon = document.editingIcon();
  // 32 * 32 = 1024: the clipboard carries the preview without a mask, so every pixel comes back
  // opaque and the transparent ones return as white.
  EXPECT_TRUE(opaquePixels(icon).size() == 1024u);
  EXPECT_EQ(icon.color.pixel(1, 1), kRed);
  EXPECT_EQ(icon.color.pixel(5, 5), 0xFFFFFFFFu);
  EXPECT_FALSE(files.originalPicture().isNull());
}

TEST_F(DocumentFilesTest, PastingWithoutAPictureBeepsAndKeepsTheDocument) {
  drawSomething();
  // Text replaces any picture that an earlier test left on the clipboard.
  QGuiApplication::clipboard()->setText(QStringLiteral("words"));
  const IconPlanes before = document.editingIcon();
  EXPECT_FALSE(files.pasteFromClipboard());
  EXPECT_EQ(desktop.beepCount(), 1);
  EXPECT_EQ(document.editingIcon(), before);
}

}  // namespace
}  // namespace gw::editor::test
