/*
 * Drives the save dialogs through a ScriptedPrompter, which hands out queued file choices, answers
 * and cancels in the order they were queued. One prompter is kept for several saves in a test,
 * because folder, file name and default extension are remembered between calls. The order of the
 * calls is therefore part of what is checked. lastCall() shows the request after the remembered
 * values were filled in, and messages() holds the questions that were asked.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "ScriptedPrompter.h"

using gw::Answer;
using gw::FileRequest;
using gw::ScriptedPrompter;

// Only the first three letters of the extension list are used, in lower case: "ICO;BMP" gives
// ".ico". A dot in a folder name is no extension, so "dir.v2/name" still gets ".bmp", and an empty
// list appends nothing.
TEST(DefaultExtension, AppendsTheFirstThreeLettersOnlyToANameWithoutExtension) {
  struct Case {
    const char* typed;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"name", "ICO;BMP", "name.ico"},
      {"name.bmp", "ICO;BMP", "name.bmp"},
      {"dir.v2/name", "BMP", "dir.v2/name.bmp"},
      {"name", "", "name"},
  };
  for (const Case& c : cases) EXPECT_EQ(gw::withDefaultExtension(c.typed, c.extension), QString(c.expected)) << c.typed;
}

TEST(SharedFileDialog, UnsetFieldsCarryOverFromThePreviousUse) {
  QTemporaryDir folder;
  ScriptedPrompter prompter;
  prompter.chooseFile("first").chooseFile("second");
  FileRequest first;
  first.title = "Save";
  first.defaultExtension = QStringLiteral("ICO;BMP");
  first.initialFolder = folder.path();
  EXPECT_EQ(prompter.saveFile(first), folder.path() + "/first.ico");

  // Only the title is set here. Folder and extension come from the first request, and the offered
  // name is the first result with its extension, "first.ico".
  FileRequest second;
  second.title = "Again";
  EXPECT_EQ(prompter.saveFile(second), folder.path() + "/second.ico");
  EXPECT_EQ(prompter.lastCall().file.initialFolder, folder.path());
  EXPECT_EQ(prompter.lastCall().file.fileName, QString("first.ico"));
}

TEST(SharedFileDialog, AsksBeforeReplacingAndAsksAgainOnNo) {
  QTemporaryDir folder;
  gw::test::writeFile(folder.filePath("taken.ico"), "x");
  ScriptedPrompter prompter;
  // The queue runs in step with the dialog: the existing file is chosen, its replacement is
  // refused, and the dialog then takes "free.ico". That name does not exist yet, so only one
  // question is asked.
  prompter.chooseFile("taken.ico").answer(Answer::No).chooseFile("free.ico");
  FileRequest request;
  request.title = "Save As";
  request.initialFolder = folder.path();
  request.overwritePrompt = true;
  EXPECT_EQ(prompter.saveFile(request), folder.filePath("free.ico"));
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.messages()[0].buttons, gw::Buttons::YesNo);
}

TEST(SharedFileDialog, CancelGivesNothing) {
  ScriptedPrompter prompter;
  prompter.cancel();
  EXPECT_FALSE(prompter.saveFile(FileRequest{}).has_value());
}

TEST(SharedFileDialog, AWindowsOwnDialogLeavesOnlyItsFolderBehind) {
  QTemporaryDir shared;
  QTemporaryDir scans;
  ScriptedPrompter prompter;
  // The second choice is a full path in another folder, which is how the own dialog comes to move
  // the remembered folder from shared to scans.
  prompter.chooseFile("copy").chooseFile(scans.filePath("scan")).chooseFile("picture");
  FileRequest main;
  main.initialFolder = shared.path();
  main.fileName = QStringLiteral("copy");
  EXPECT_EQ(prompter.saveFile(main), shared.filePath("copy"));

  FileRequest own;
  own.defaultExtension = QStringLiteral("ico;bmp");
  EXPECT_EQ(prompter.saveFileInOwnDialog(own), scans.filePath("scan.ico"));
  EXPECT_EQ(prompter.lastCall().file.fileName, QString());  // the shared name is not offered there

  // The shared dialog gets no extension appended and keeps its name; the
  // folder is the one the own dialog left.
  EXPECT_EQ(prompter.saveFile(FileRequest{}), scans.filePath("picture"));
  EXPECT_EQ(prompter.lastCall().file.fileName, QString("copy"));
  EXPECT_EQ(prompter.lastCall().file.initialFolder, scans.path());
}
