// The main window's start-up, run without windows: every hook records what
// it was asked, and the scripted prompter answers the questions.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "app/StartupSequence.h"
#include "ScriptedPrompter.h"
#include "settings/HeldSettings.h"
#include "settings/Settings.h"

namespace gw {
namespace {

// Runs the start-up sequence with hooks in place of the real windows, so its order of work can be
// compared as a list of strings. Each hook appends a line to `steps`, while answers come from the
// scripted prompter and results are read from the shared values and the stored settings. A test
// stores its settings and queues its answers first, then calls run(), which finishes before it
// returns. Calling run() again acts as a further start in the same process, with settings, values
// and steps carried over.
class StartupTest : public testing::Test {
 protected:
  StartupTest() {
    // QTemporaryDir gives its path without a closing slash, while the sequence keeps its folders
    // with one, so the slash is added here to make the comparisons match.
    appFolder = withSlash(programFolder.path());
    // A depth of 24 bits passes without a question. Tests of the colour depth prompts override it.
    desktop.forceScreenDepth(24);
    hooks.placeWindow = [this](QPoint at) { record(QStringLiteral("place %1,%2").arg(at.x()).arg(at.y())); };
    hooks.pointFolderChooser = [this](const QString& folder) {
      record(QStringLiteral("chooser ") + folder);
      return success();
    };
    hooks.showOpeningScreen = [this] { record(QStringLiteral("opening screen")); };
    hooks.checkOpeningScreen = [this](bool on) { record(QStringLiteral("opening check %1").arg(on)); };
    hooks.showWindow = [this] {
      record(QStringLiteral("show"));
      windowShown = true;
    };
    // The listing must not count as ready while the filter is being applied. As some tests call
    // run() repeatedly on the same values, this also checks that each run clears the flag left set
    // by the one before.
    hooks.applyStoredFilter = [this](FilterMode mode, const QString& pattern) {
      record(QStringLiteral("filter %1 %2").arg(int(mode)).arg(pattern));
      EXPECT_FALSE(values.listingReady);
      return success();
    };
    hooks.applyToolTips = [this](bool on) { record(QStringLiteral("tips %1").arg(on)); };
  }

  static QString withSlash(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }
  void record(const QString& step) { steps << step; }

  // Builds a fresh sequence each time, so nothing inside it carries over from one run to the next;
  // only the fixture's members do.
  StartupResult run() {
    StartupSequence sequence(context, hooks);
    sequence.setAppFolder(appFolder);
    return sequence.run();
  }

  QTemporaryDir programFolder;
  QString appFolder;
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  // Declared after the three objects it is built from, since members are constructed in the order
  // of their declaration.
  AppContext context{prompter, desktop, values};
  StartupHooks hooks;
  QStringList steps;
  bool windowShown = false;
};

TEST_F(StartupTest, NoSettingsOpensAtTheOriginOnTheProgramFolderShowingAllFiles) {
  // A leftover value, to show that the start-up clears the current file and does not merely find
  // it empty.
  values.currentFile = QStringLiteral("left over");
  ASSERT_EQ(run(), StartupResult::Ready);
  // The whole list is compared, so a changed order, a missing step or an extra one fails. "filter
  // 3 " ends in a space because the pattern after it is empty.
  EXPECT_EQ(steps, QStringList({QStringLiteral("place 0,0"), QStringLiteral("chooser ") + appFolder,
                                QStringLiteral("opening check 0"), QStringLiteral("show"), QStringLiteral("filter 3 "),
                                QStringLiteral("tips 0")}));
  EXPECT_TRUE(prompter.calls().empty());
  EXPECT_EQ(values.appFolder, appFolder);
  EXPECT_EQ(values.albumFolder, appFolder);
  EXPECT_EQ(values.filterMode, FilterMode::AllFiles);
  EXPECT_FALSE(values.openingScreen);
  EXPECT_FALSE(values.toolTips);
  EXPECT_EQ(values.selectedSlot, -1);
  EXPECT_TRUE(values.currentFile.isEmpty());
  EXPECT_TRUE(values.listingReady);
}

TEST_F(StartupTest, StoredValuesAreRestored) {
  QTemporaryDir album;
  // Positions are stored in twips, 15 to a pixel: 1500 and 3000 become the 100,200 passed to the
  // hook.
  settings::write(settings::AlbumLeft, QStringLiteral("1500"));
  settings::write(settings::AlbumTop, QStringLiteral("3000"));
  settings::write(settings::ThumbnailsDirWrite, album.path());
  settings::writeFlag(settings::OpeningScreen, true);
  settings::writeFlag(settings::ToolTips, true);
  settings::write(settings::FileExtension, QStringLiteral("4"));
  settings::write(settings::FilesPattern, QStringLiteral("*.bmp"));
  // The decimal form of 0xFF0000, as 255 * 65536 = 16711680.
  settings::write(settings::ImgBackColor, QStringLiteral("16711680"));
  settings::write(settings::PrintScale, QStringLiteral("99999"));  // past a 16-bit integer
  settings::write(settings::ImagesPerLine, QStringLiteral("8"));

  ASSERT_EQ(run(), StartupResult::Ready);
  // With the flag on, the opening screen comes after its menu check and before the main window is
  // shown.
  EXPECT_EQ(steps, QStringList({QStringLiteral("place 100,200"), QStringLiteral("chooser ") + withSlash(album.path()),
                                QStringLiteral("opening check 1"), QStringLiteral("opening screen"),
                                QStringLiteral("show"), QStringLiteral("filter 4 *.bmp"), QStringLiteral("tips 1")}));
  EXPECT_EQ(values.albumFolder, withSlash(album.path()));
  EXPECT_EQ(values.filesPattern, QStringLiteral("*.bmp"));
  EXPECT_EQ(values.imgBackColor, 0xFF0000u);
  // The stored 99999 is cut to the largest signed 16-bit value instead of wrapping round or
  // falling back to a default.
  EXPECT_EQ(values.print.printScale, 32767);
  EXPECT_EQ(values.print.imagesPerLine, 8);
}

TEST_F(StartupTest, FilterNumbersOutsideOneToFourListAllFiles) {
  // One number below the range, one above, a negative one and a text that is no number. All end up
  // as filter 3, all files.
  for (const char* stored : {"0", "7", "-2", "abc"}) {
    // Cleared for each value, or a "filter 3 " left by the previous round would satisfy the check
    // below.
    steps.clear();
    settings::write(settings::FileExtension, QString::fromLatin1(stored));
    ASSERT_EQ(run(), StartupResult::Ready);
    EXPECT_EQ(values.filterMode, FilterMode::AllFiles) << stored;
    EXPECT_TRUE(steps.contains(QStringLiteral("filter 3 "))) << stored;
  }
}

TEST_F(StartupTest, VanishedAlbumFolderFallsBackToTheProgramFolderAndIsReplaced) {
  settings::write(settings::ThumbnailsDirWrite, QStringLiteral("/no/such/drive/icons/"));
  ASSERT_EQ(run(), StartupResult::Ready);
  EXPECT_EQ(values.albumFolder, appFolder);
  // The fallback is stored as well as used, so the next start finds an existing folder. Writing
  // and reading go through separate keys, hence the different name here.
  EXPECT_EQ(settings::read(settings::ThumbnailsDirRead), appFolder);
  EXPECT_TRUE(prompter.calls().empty());
  EXPECT_TRUE(steps.contains(QStringLiteral("chooser ") + appFolder));
  EXPECT_TRUE(values.listingReady);
}

// A settings file too large to be one of ours: the start-up goes on with
// what it could read, writes nothing to it, and says so once in the run.
TEST_F(StartupTest, ASettingsFileLeftAloneIsToldAboutOnceAfterTheWindowShows) {
  // Empties the notices held from earlier tests in this process, so that the count of one below
  // belongs to this file alone.
  while (settings::takeHeldSettingsNotice()) {
  }
  // The real settings stand at the very top, where they are still read although the file is too
  // large. The loop then pads it with comment lines of 1003 bytes until it is over 5 MB, past the
  // 4 MB limit named in the message.
  QByteArray huge("[Options]\nOpeningScreen=-1\n[Directories]\nThumbNailsDir=/no/such/drive/icons/\n");
  while (huge.size() <= 5 * 1024 * 1024) huge.append("; " + QByteArray(1000, 'x') + "\n");
  test::writeFile(test::settingsFilePath(), huge);
  ASSERT_EQ(run(), StartupResult::Ready);
  EXPECT_TRUE(values.openingScreen);
  EXPECT_EQ(values.albumFolder, appFolder);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("Glyphwork 95"));
  EXPECT_EQ(prompter.lastCall().text,
            QStringLiteral("The settings file \"") + test::settingsFilePath() +
                QStringLiteral("\" cannot be used: it is larger than 4 MB. The program goes on with the settings it "
                               "could read; changes to the settings last until it ends and are not saved, and the file "
                               "is left as it is."));
  EXPECT_EQ(prompter.lastCall().icon, MessageIcon::Warning);
  EXPECT_TRUE(windowShown);
  // The fallback folder is kept for the run only.
  EXPECT_EQ(settings::read(settings::ThumbnailsDirRead), appFolder);
  // Compared byte for byte: neither the fallback folder nor anything else was written to the file.
  EXPECT_EQ(test::readFile(test::settingsFilePath()), huge);

  // The second start meets the same oversized file, yet the count stays at one because the notice
  // was already taken.
  ASSERT_EQ(run(), StartupResult::Ready);
  EXPECT_EQ(prompter.messages().size(), 1u);
}

TEST_F(StartupTest, OtherErrorsAreReportedAndTheStartUpGoesOn) {
  // Failure 75 is reported with the text "Path/File access error". The step is made to fail in the
  // middle so that the tool tips, which come after it, show that the sequence went on.
  hooks.applyStoredFilter = [](FilterMode, const QString&) { return Status(Failure::of(75)); };
  ASSERT_EQ(run(), StartupResult::Ready);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (GLYPHW1: Form_Load)"));
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("Path/File access error"));
  EXPECT_EQ(prompter.lastCall().icon, MessageIcon::Critical);
  EXPECT_EQ(desktop.beepCount(), 1);
  EXPECT_TRUE(steps.contains(QStringLiteral("tips 0")));
  EXPECT_TRUE(values.listingReady);
}

TEST_F(StartupTest, ColorDepthWarningNoEndsBeforeAnyWindow) {
  desktop.forceScreenDepth(8);
  settings::write(settings::ColorDepthWarning, QStringLiteral("-1"));
  // Answers are queued ahead, since run() asks and goes on without returning to the test in
  // between.
  prompter.answer(Answer::No);
  EXPECT_EQ(run(), StartupResult::EndProgram);
  EXPECT_FALSE(windowShown);
  ASSERT_EQ(prompter.calls().size(), 1u);
  const PromptCall& call = prompter.lastCall();
  EXPECT_EQ(call.title, QStringLiteral("WARNING"));
  EXPECT_EQ(call.icon, MessageIcon::Warning);
  EXPECT_EQ(call.buttons, Buttons::YesNo);
  EXPECT_EQ(call.text,
            QStringLiteral("Your current 8-bit color mode is not adequate to take full advantage of Glyphwork "
                           "capability.  High-color and true-color icons cannot be processed.  Please switch your "
                           "video card to a higher color depth mode.  The current color depth mode can be verified "
                           "at any given time from the Glyphwork About box.  Do you still want to proceed?"));
  EXPECT_EQ(desktop.beepCount(), 1);
  // A No leaves the setting as it was, so the warning is still on at the next start.
  EXPECT_EQ(settings::read(settings::ColorDepthWarning), QStringLiteral("-1"));
}

TEST_F(StartupTest, ColorDepthWarningYesIsStoredAndNotAskedAgain) {
  desktop.forceScreenDepth(8);
  // The warning is on for 1 as it is for -1 in the test above. A Yes then stores 0, which turns it
  // off.
  settings::write(settings::ColorDepthWarning, QStringLiteral("1"));
  prompter.answer(Answer::Yes);
  EXPECT_EQ(run(), StartupResult::Ready);
  EXPECT_TRUE(windowShown);
  EXPECT_EQ(settings::read(settings::ColorDepthWarning), QStringLiteral("0"));

  // Drops the recorded question, so that an empty list afterwards shows the second run asked
  // nothing.
  prompter.clear();
  EXPECT_EQ(run(), StartupResult::Ready);
  EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(StartupTest, AdequateDepthsAreNeverWarned) {
  // The warning is switched on explicitly, so its absence below is due to the depth and not to the
  // setting.
  settings::write(settings::ColorDepthWarning, QStringLiteral("-1"));
  for (int depth : {12, 16, 24, 32}) {
    desktop.forceScreenDepth(depth);
    EXPECT_EQ(run(), StartupResult::Ready) << depth;
  }
  EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(StartupTest, UnknownDepthAsksForIt) {
  // What the user types, how the start-up ends and what is stored. Spaces are trimmed, so " 24 "
  // is kept as 24, while 7 is not among the depths on offer and ends the program. An empty answer
  // and a cancelled box are separate cases with the same outcome.
  const struct {
    const char* typed;  // nullptr: cancelled
    StartupResult result;
    const char* stored;
  } cases[] = {
      {"4", StartupResult::Ready, "4"},     {"16", StartupResult::Ready, "16"},
      {" 24 ", StartupResult::Ready, "24"}, {"7", StartupResult::EndProgram, ""},
      {"", StartupResult::EndProgram, ""},  {nullptr, StartupResult::EndProgram, ""},
  };
  for (const auto& c : cases) {
    const QString label = c.typed ? QString::fromLatin1(c.typed) : QStringLiteral("(cancel)");
    // Each case starts without a settings file, so a depth stored by the case before can't be
    // mistaken for one stored by this case.
    QFile::remove(test::settingsFilePath());
    // Has to be repeated in the loop, because an accepted answer becomes the desktop's depth, as
    // checked at the end. Zero is the unknown depth that brings up the question.
    desktop.forceScreenDepth(0);
    prompter.clear();
    windowShown = false;
    if (c.typed)
      prompter.type(QString::fromLatin1(c.typed));
    else
      prompter.cancel();
    EXPECT_EQ(run(), c.result) << qPrintable(label);
    EXPECT_EQ(windowShown, c.result == StartupResult::Ready) << qPrintable(label);
    // Exactly one prompt: a typed depth of 4 is not followed by the warning about low colour
    // modes.
    ASSERT_EQ(prompter.calls().size(), 1u) << qPrintable(label);
    const PromptCall& call = prompter.lastCall();
    EXPECT_EQ(call.kind, PromptCall::Kind::Input);
    EXPECT_EQ(call.title, QStringLiteral("UNKNOWN COLOR MODE!"));
    EXPECT_EQ(call.text, QStringLiteral("Enter number of bits per pixel: 4, 8, 12, 16, or 24\n\nNOTE: if unsure, "
                                        "click OK for the default value."));
    EXPECT_EQ(call.defaultText, QStringLiteral("4"));
    EXPECT_EQ(settings::read(settings::ColorDepthWarning), QString::fromLatin1(c.stored)) << qPrintable(label);
    if (c.result == StartupResult::Ready) {
      EXPECT_EQ(desktop.screenDepth(), QString::fromLatin1(c.stored).toInt());
    }
  }
}

}  // namespace
}  // namespace gw
