// Saving one or all icons of a program: the dialogs, the name prefix, the
// replace question and the progress line.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "app/commands/ExtractionCommands.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

class ExtractionCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    values_.filterMode = FilterMode::ProgramsAndLibraries;
    values_.iconCount = 12;
    // The callbacks read the members when they are called, so a test can still change program_
    // after SetUp.
    actions_.currentProgram = [this] { return program_; };
    actions_.setFolderLine = [this](const QString& text) { folderLine_ = text; };
    actions_.refreshStatus = [this] { ++statusRefreshes_; };
    // Built once the callbacks are filled in. A test that adds further callbacks builds the
    // commands again and then has to set its extractor again too.
    commands_ = std::make_unique<ExtractionCommands>(context_, actions_);
    // Writes the index as the icon's contents.
    commands_->setExtractor([this](const QString& program, int index, const QString& target) -> Status {
      EXPECT_EQ(program, program_);
      extracted_ << index;
      test::writeFile(target, QByteArray::number(index));
      return success();
    });
  }
  QString icon(const QString& name) { return folder_.filePath(name); }

  QTemporaryDir folder_;
  QString program_ = QStringLiteral("/programs/tools.dll");
  ScriptedPrompter prompter_;
  Desktop desktop_;
  SharedValues values_;
  // Members are initialised in the order of declaration, so the three objects the context is built
  // from have to stand above it.
  AppContext context_{prompter_, desktop_, values_};
  AlbumActions actions_;
  std::unique_ptr<ExtractionCommands> commands_;
  QList<int> extracted_;
  // A starting text that no command writes, so a test can tell that the line was never set.
  QString folderLine_ = QStringLiteral("untouched");
  int statusRefreshes_ = 0;
};

TEST(ExtractionPrefixTest, CutBeforeTheFirstDotOfTheName) {
  // The cut is at the first dot, not the last, so "app.old.ico" gives "app". Dots in folder names
  // do not count: "/home/me/my.icons/app.ico" keeps its folder whole. A name that begins with a
  // dot leaves only the folder, "/icons/".
  const struct {
    const char* chosen;
    const char* prefix;
  } cases[] = {
      {"/icons/app", "/icons/app"},
      {"/icons/app.ico", "/icons/app"},
      {"/icons/app.old.ico", "/icons/app"},
      {"/home/me/.icons/app", "/home/me/.icons/app"},
      {"/home/me/my.icons/app.ico", "/home/me/my.icons/app"},
      {"/icons/.ico", "/icons/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtractionCommands::namePrefix(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.prefix));
}

TEST_F(ExtractionCommandsTest, SaveOneIcon) {
  // Lies beyond the icon count of 12 from SetUp; saving one icon hands the selected index on as it
  // is.
  values_.selectedIcon = 60;
  prompter_.chooseFile(icon(QStringLiteral("sixty")));
  commands_->SaveExtractICO();
  const PromptCall& dialog = prompter_.calls().front();
  EXPECT_EQ(dialog.title, QStringLiteral("Save extracted icon as"));
  EXPECT_EQ(dialog.file.filter, QStringLiteral("Icon Files (*.ico)|*.ico"));
  EXPECT_EQ(dialog.file.defaultExtension, QStringLiteral("ico"));
  EXPECT_TRUE(dialog.file.overwritePrompt);
  EXPECT_TRUE(dialog.file.pathMustExist);
  EXPECT_EQ(extracted_, QList<int>{60});
  // The name was chosen without an extension, and the file still ends in .ico.
  EXPECT_EQ(test::readFile(icon(QStringLiteral("sixty.ico"))), QByteArray("60"));
  // The dialog is the only call, so a successful save shows no message.
  EXPECT_EQ(prompter_.calls().size(), 1u);
}

TEST_F(ExtractionCommandsTest, SaveOneIconCancelledOrFailing) {
  prompter_.cancel();
  commands_->SaveExtractICO();
  EXPECT_TRUE(extracted_.isEmpty());
  // A cancelled dialog ends the command silently: no extraction and no message after it.
  EXPECT_EQ(prompter_.calls().size(), 1u);

  // The failure number is turned into the text checked below: 75 reads "Path/File access error".
  // The title names the method that failed, and the message comes with one beep.
  commands_->setExtractor([](const QString&, int, const QString&) -> Status { return Failure::of(75); });
  prompter_.chooseFile(icon(QStringLiteral("x.ico")));
  commands_->SaveExtractICO();
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (GLYPHW1: SaveExtractICO)"));
  EXPECT_EQ(prompter_.lastCall().text, QStringLiteral("Path/File access error"));
  EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::Critical);
  EXPECT_EQ(desktop_.beepCount(), 1);
}

TEST_F(ExtractionCommandsTest, ExtractAllUnderThePrefix) {
  // Both spellings lead to the same prefix, so both have to produce the same twelve files.
  for (const char* chosen : {"app", "app.ico"}) {
    extracted_.clear();
    prompter_.clear();
    // The files of the first round have to go, otherwise the second round would ask about
    // replacing them and no answer is queued.
    for (int i = 0; i < 12; ++i) QFile::remove(icon(QStringLiteral("app%1.ico").arg(i)));
    prompter_.chooseFile(icon(QString::fromLatin1(chosen)));
    commands_->mnuExtractAll_Click();
    EXPECT_EQ(prompter_.calls().front().title, QStringLiteral("Enter first characters of icon names"));
    EXPECT_TRUE(prompter_.calls().front().file.pathMustExist);
    // The chosen name is only a prefix and need not be a file that gets written, so the dialog
    // does not ask about overwriting; that question is put for each icon's own file.
    EXPECT_FALSE(prompter_.calls().front().file.overwritePrompt);
    EXPECT_EQ(extracted_.size(), 12) << chosen;
    EXPECT_EQ(test::readFile(icon(QStringLiteral("app0.ico"))), QByteArray("0"));
    EXPECT_EQ(test::readFile(icon(QStringLiteral("app11.ico"))), QByteArray("11"));
    EXPECT_EQ(folderLine_, QStringLiteral("Extracting icon 11 of 12"));
  }
}

// The album's stop button (or Escape) during the run: the icon in hand is
// finished, no further one is started, and the stop button goes away.
TEST_F(ExtractionCommandsTest, ExtractAllStopsWhenTheStopButtonAsks) {
  bool stopShown = false;
  actions_.showStopButton = [&stopShown](bool shown) { stopShown = shown; };
  // Becomes true once the fourth icon has been recorded, so indexes 0 to 3 are finished and index
  // 4 is not begun.
  actions_.stopRequested = [this] { return extracted_.size() == 4; };
  // The commands are built again now that the two stop callbacks have been added.
  commands_ = std::make_unique<ExtractionCommands>(context_, actions_);
  commands_->setExtractor([this](const QString&, int index, const QString& target) -> Status {
    EXPECT_TRUE(QFileInfo(target).fileName().startsWith("app"));
    extracted_ << index;
    return success();
  });
  prompter_.chooseFile(icon(QStringLiteral("app")));
  commands_->mnuExtractAll_Click();
  EXPECT_EQ(extracted_, (QList<int>{0, 1, 2, 3}));
  EXPECT_EQ(folderLine_, QStringLiteral("Extraction stopped after 4 of 12 icons"));
  EXPECT_FALSE(stopShown);
}

TEST_F(ExtractionCommandsTest, ExistingFilesAskYesNoCancel) {
  values_.iconCount = 4;
  test::writeFile(icon(QStringLiteral("app1.ico")), "keep");
  test::writeFile(icon(QStringLiteral("app2.ico")), "replace");
  test::writeFile(icon(QStringLiteral("app3.ico")), "stop here");
  // app0.ico does not exist and is written without a question, so the answers fall to app1 (No,
  // kept), app2 (Yes, replaced) and app3 (Cancel, which ends the run and keeps the file).
  prompter_.chooseFile(icon(QStringLiteral("app"))).answer(Answer::No).answer(Answer::Yes).answer(Answer::Cancel);
  commands_->mnuExtractAll_Click();

  const auto questions = prompter_.messages();
  // Has to stop the test on a wrong count, since the questions are then read by index.
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0].text,
            icon(QStringLiteral("app1.ico")) + QStringLiteral(" already exists.  Replace existing file?"));
  EXPECT_EQ(questions[0].icon, MessageIcon::Question);
  EXPECT_EQ(questions[0].buttons, Buttons::YesNoCancel);
  EXPECT_EQ(questions[0].title, QStringLiteral("Glyphwork 95"));
  EXPECT_EQ(extracted_, (QList<int>{0, 2}));
  EXPECT_EQ(test::readFile(icon(QStringLiteral("app0.ico"))), QByteArray("0"));
  EXPECT_EQ(test::readFile(icon(QStringLiteral("app1.ico"))), QByteArray("keep"));
  EXPECT_EQ(test::readFile(icon(QStringLiteral("app2.ico"))), QByteArray("2"));
  EXPECT_EQ(test::readFile(icon(QStringLiteral("app3.ico"))), QByteArray("stop here"));
  // The status is refreshed once for the whole run, not for each icon, and also when the run ends
  // by Cancel.
  EXPECT_EQ(statusRefreshes_, 1);
}

TEST_F(ExtractionCommandsTest, NothingToExtract) {
  // An empty program path means that nothing is selected in the album.
  program_.clear();
  commands_->mnuExtractAll_Click();
  EXPECT_EQ(prompter_.lastCall().text, QStringLiteral("No DLL/EXE to extract from"));
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("FYI"));

  // No icons: nothing written, the status lines stay.
  program_ = QStringLiteral("/programs/none.exe");
  values_.iconCount = 0;
  prompter_.chooseFile(icon(QStringLiteral("app")));
  commands_->mnuExtractAll_Click();
  EXPECT_TRUE(extracted_.isEmpty());
  EXPECT_EQ(folderLine_, QStringLiteral("untouched"));

  // Cancel in the prefix dialog.
  values_.iconCount = 3;
  prompter_.cancel();
  commands_->mnuExtractAll_Click();
  EXPECT_TRUE(extracted_.isEmpty());
}

TEST_F(ExtractionCommandsTest, FailingIconsArePassedOver) {
  values_.iconCount = 3;
  commands_->setExtractor([this](const QString&, int index, const QString& target) -> Status {
    extracted_ << index;
    // One failing icon does not end the run: index 2 is still extracted, and unlike the saving of
    // a single icon no error message appears.
    if (index == 1) return Failure::of(321);
    test::writeFile(target, "icon");
    return success();
  });
  prompter_.chooseFile(icon(QStringLiteral("app")));
  commands_->mnuExtractAll_Click();
  EXPECT_EQ(extracted_, (QList<int>{0, 1, 2}));
  EXPECT_EQ(prompter_.calls().size(), 1u);  // the dialog only
  // The progress line goes on past the failed icon to the last index.
  EXPECT_EQ(folderLine_, QStringLiteral("Extracting icon 2 of 3"));
}

}  // namespace
}  // namespace gw
