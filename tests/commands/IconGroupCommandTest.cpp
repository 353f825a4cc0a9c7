// "Extract Icon &Group": the dialog, the group written from a real library,
// and the failure report.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "IconLibrary.h"
#include "TestEnvironment.h"
#include "app/commands/IconGroupCommand.h"
#include "imaging/MultiSizeIcoWriter.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

// No extractor is replaced here: the command reads whatever file program_ names. It starts out
// empty, which stands for no program chosen.
class IconGroupCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    values_.filterMode = FilterMode::ProgramsAndLibraries;
    actions_.currentProgram = [this] { return program_; };
    command_ = std::make_unique<IconGroupCommand>(context_, actions_);
  }

  QTemporaryDir folder_;
  QString program_;
  ScriptedPrompter prompter_;
  Desktop desktop_;
  SharedValues values_;
  AppContext context_{prompter_, desktop_, values_};
  AlbumActions actions_;
  std::unique_ptr<IconGroupCommand> command_;
};

TEST_F(IconGroupCommandTest, WritesTheSelectedGroupWhole) {
  QImage picture(64, 64, QImage::Format_ARGB32);
  picture.fill(qRgba(200, 30, 30, 180));
  // The groups hold different sizes, so their bytes differ and writing the wrong one would be
  // noticed.
  const QByteArray first = *imaging::encodeMultiSizeIco(picture, {16, 32});
  const QByteArray second = *imaging::encodeMultiSizeIco(picture, {24, 48, 256});
  QString why;
  program_ = test::buildLibrary(folder_.path(), {{"A", first}, {"B", second}}, test::Machine::X64, &why);
  // The builder puts its reason into why, so a failed build says what went wrong.
  ASSERT_FALSE(program_.isEmpty()) << why.toStdString();
  // The selection counts from 0, so 1 is the second group, "B".
  values_.selectedIcon = 1;
  const QString target = folder_.filePath("b.ico");
  prompter_.chooseFile(target);
  command_->SaveExtractIconGroup();
  ASSERT_EQ(prompter_.calls().size(), 1u);
  const PromptCall& dialog = prompter_.lastCall();
  EXPECT_EQ(dialog.title, QStringLiteral("Save icon group as"));
  EXPECT_EQ(dialog.file.filter, QStringLiteral("Icon Files (*.ico)|*.ico"));
  EXPECT_TRUE(dialog.file.overwritePrompt);
  // Byte for byte the icon file that went into the library, with all three sizes and the partly
  // transparent pixels.
  EXPECT_EQ(test::readFile(target), second);
}

TEST_F(IconGroupCommandTest, CancelWritesNothingAndFailuresAreReported) {
  // Without a program the command stops at a message, so no dialog answer is needed.
  command_->SaveExtractIconGroup();
  EXPECT_EQ(prompter_.lastCall().text, QStringLiteral("No DLL/EXE to extract from"));

  // The file exists but is no library. That does not show until a target is chosen: after a cancel
  // the last call is still the save dialog and no error has appeared.
  program_ = test::writeFile(folder_.filePath("not-a-program.dll"), "plain text");
  prompter_.cancel();
  command_->SaveExtractIconGroup();
  EXPECT_EQ(prompter_.lastCall().kind, PromptCall::Kind::SaveFile);

  prompter_.chooseFile(folder_.filePath("x.ico"));
  command_->SaveExtractIconGroup();
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (GLYPHW1: SaveExtractIconGroup)"));
  EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::Critical);
  // The failed extraction leaves no empty or partial file under the chosen name.
  EXPECT_FALSE(QFile::exists(folder_.filePath("x.ico")));
}

}  // namespace
}  // namespace gw
