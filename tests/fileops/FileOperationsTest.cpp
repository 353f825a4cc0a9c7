// Copy, move and rename of the album's selected image: texts, refusals,
// remembered folders, the album rebuilt afterwards, and nothing lost when
// an operation fails.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "album/fileops/DialogFilter.h"
#include "album/fileops/FileOperations.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"

namespace gw {
namespace {

// Each test gets its own temporary folder with two sibling folders and one picture, cat.bmp, which
// is the selected image. Replies are queued on the prompter before a command runs, and the test
// then reads the recorded prompts, the files on disk and the rebuild list.
class FileOperationsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    pics_ = folder_.filePath(QStringLiteral("pics"));
    other_ = folder_.filePath(QStringLiteral("Other"));
    QDir().mkpath(pics_);
    QDir().mkpath(other_);
    cat_ = test::writeFile(pics_ + QStringLiteral("/cat.bmp"), "cat bytes");
    values_.filterMode = FilterMode::AllFiles;
    values_.currentFile = cat_;
    // No album is built here. The callback only notes the filter it was asked to rebuild with, so
    // the length of the list is the number of rebuilds.
    actions_.applyFilter = [this](FilterMode mode) { rebuilds_.push_back(mode); };
  }

  // A new object for each command, so whatever carries over from one command to the next has to
  // live in the shared values, the settings or the files.
  FileOperations operations() { return FileOperations(context_, actions_); }

  QTemporaryDir folder_;
  QString pics_, other_, cat_;
  ScriptedPrompter prompter_;
  Desktop desktop_;
  SharedValues values_;
  // Must stay below the prompter, desktop and shared values: members are initialised in the order
  // of declaration, and the context is built from those three.
  AppContext context_{prompter_, desktop_, values_};
  AlbumActions actions_;
  std::vector<FilterMode> rebuilds_;
};

// The filter is a description and a pattern split by a bar. An extension without an entry, such as
// gif or jpeg, gives an empty text, and so does an empty extension.
TEST(DialogFilterTest, FilterByExtension) {
  const struct {
    const char* extension;
    const char* filter;
  } cases[] = {
      {"ico", "Icon (*.ico)|*.ico"},
      {"eps", "Encap. Poscript (*.eps)|*.eps"},
      {"png", "Port. Net. Graph. (*.png)|*.png"},
      {"wpg", "WordPerfect (*.wpg)|*.wpg"},
      {"gif", ""},
      {"jpeg", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetDialogFilter(QString::fromLatin1(c.extension)), QString::fromLatin1(c.filter)) << c.extension;
}

TEST_F(FileOperationsTest, RefusalsInProgramFilterAndWithoutSelection) {
  const struct {
    // A pointer to member lets one loop run the three menu commands; the call below binds it to a
    // fresh object.
    void (FileOperations::*command)();
    FilterMode filter;
    const char* text;
  } cases[] = {
      {&FileOperations::mnuCopyFile_Click, FilterMode::ProgramsAndLibraries, "Cannot copy icons inside DLL/EXE files!"},
      {&FileOperations::mnuMoveFile_Click, FilterMode::ProgramsAndLibraries, "Cannot move icons inside DLL/EXE files!"},
      {&FileOperations::mnuRenameFile_Click, FilterMode::ProgramsAndLibraries,
       "Cannot rename icons inside DLL/EXE files!"},
      {&FileOperations::mnuCopyFile_Click, FilterMode::AllFiles,
       "No image to copy or move!\n(Click on an image to select it first)"},
      {&FileOperations::mnuMoveFile_Click, FilterMode::IconsOnly,
       "No image to copy or move!\n(Click on an image to select it first)"},
      {&FileOperations::mnuRenameFile_Click, FilterMode::ChosenPattern,
       "No file to rename!\n(Click on an image to select it first)"},
  };
  for (const auto& c : cases) {
    prompter_.clear();
    values_.filterMode = c.filter;
    // Under the program filter the selection is an icon caption and not empty, so the refusal can
    // only come from the filter. The other rows clear the selection to reach the second kind of
    // refusal.
    values_.currentFile = c.filter == FilterMode::ProgramsAndLibraries ? QStringLiteral("icon 1") : QString();
    FileOperations ops = operations();
    (ops.*c.command)();
    // Exactly one prompt means the command stopped at its message and opened no file dialog or
    // name box.
    ASSERT_EQ(prompter_.calls().size(), 1u) << c.text;
    EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("FYI"));
    EXPECT_EQ(prompter_.lastCall().text, QString::fromLatin1(c.text));
    EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::Warning);
  }
  EXPECT_TRUE(rebuilds_.empty());
  EXPECT_TRUE(QFileInfo::exists(cat_));
}

TEST_F(FileOperationsTest, CopyDialogAndRememberedFolder) {
  // The remembered folder is stored with a trailing slash, but the dialog is expected to get it
  // without one, as the check on initialFolder shows.
  settings::write(settings::CopyDir, other_ + QLatin1Char('/'));
  // The reply has to be queued before the command, because the dialog is answered from the script
  // while the command runs.
  prompter_.cancel();
  operations().mnuCopyFile_Click();
  ASSERT_EQ(prompter_.calls().size(), 1u);
  const PromptCall& dialog = prompter_.lastCall();
  EXPECT_EQ(dialog.kind, PromptCall::Kind::SaveFile);
  EXPECT_EQ(dialog.title, QStringLiteral("Copy ") + cat_ + QStringLiteral(" to"));
  EXPECT_EQ(dialog.file.filter, QStringLiteral("Bitmap (*.bmp)|*.bmp"));
  EXPECT_EQ(dialog.file.fileName, QStringLiteral("cat.bmp"));
  EXPECT_EQ(dialog.file.initialFolder, other_);
  EXPECT_TRUE(dialog.file.overwritePrompt);
  EXPECT_TRUE(dialog.file.pathMustExist);
  EXPECT_TRUE(rebuilds_.empty());
}

// A copy into pics adds a picture to the folder the album shows, so one rebuild is due. A copy
// into Other changes nothing the album lists, so none is.
TEST_F(FileOperationsTest, CopyRebuildsOnlyForTheAlbumsOwnFolder) {
  const struct {
    const char* folder;  // "pics" or "Other"
    const char* name;
    bool rebuilt;
  } cases[] = {{"pics", "cat2.bmp", true}, {"Other", "cat.bmp", false}};
  for (const auto& c : cases) {
    rebuilds_.clear();
    const QString target =
        folder_.filePath(QString::fromLatin1(c.folder)) + QLatin1Char('/') + QString::fromLatin1(c.name);
    prompter_.chooseFile(target);
    operations().mnuCopyFile_Click();
    EXPECT_EQ(test::readFile(target), QByteArray("cat bytes")) << c.folder;
    // The source is read again after each copy, since a copy must leave it as it was.
    EXPECT_EQ(test::readFile(cat_), QByteArray("cat bytes"));
    EXPECT_EQ(rebuilds_.size(), c.rebuilt ? 1u : 0u) << c.folder;
    // The folder is remembered as chosen, case kept, with a trailing '/'.
    EXPECT_EQ(settings::read(settings::CopyDir), folder_.filePath(QString::fromLatin1(c.folder)) + QLatin1Char('/'));
  }
}

TEST_F(FileOperationsTest, GifOffersAllFilesAndAbsentFolderOpensTheDefault) {
  // Moving starts from its own remembered folder, MoveDir. The empty initialFolder expected below
  // holds only while no such folder has been stored.
  values_.currentFile = test::writeFile(pics_ + QStringLiteral("/anim.gif"), "GIF89a");
  prompter_.cancel();
  operations().mnuMoveFile_Click();
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("Move ") + values_.currentFile + QStringLiteral(" to"));
  EXPECT_EQ(prompter_.lastCall().file.filter, QString());
  EXPECT_EQ(prompter_.lastCall().file.initialFolder, QString());
  // Cancel leaves the file and the album as they were.
  EXPECT_TRUE(QFileInfo::exists(values_.currentFile));
  EXPECT_TRUE(rebuilds_.empty());
}

TEST_F(FileOperationsTest, MoveToItselfIsRefused) {
  // The second spelling reaches the same file through "/./", so comparing the two path texts as
  // typed would miss it. The paths have to be normalised before they are compared.
  for (const QString& same : {cat_, pics_ + QStringLiteral("/./cat.bmp")}) {
    prompter_.clear();
    rebuilds_.clear();
    prompter_.chooseFile(same).answer(Answer::Yes);  // the overwrite question
    const CopyOrMoveResult result = operations().CopyOrMoveImage(CopyMode::Move);
    // The refusal comes even though the overwrite question was answered with Yes, and its message
    // is the last prompt. Going on would put the only copy of the picture at risk, as source and
    // target are one file.
    EXPECT_EQ(result.status, TransferStatus::Refused);
    EXPECT_EQ(prompter_.lastCall().text, QStringLiteral("Cannot move the same file to the same directory."));
    EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("FYI"));
    EXPECT_EQ(test::readFile(cat_), QByteArray("cat bytes"));
  }
}

TEST_F(FileOperationsTest, MoveWithinTheFolderRenamesAndWithOtherCaseIsAnotherFile) {
  // Names are case-sensitive: CAT.BMP is another file, so the move is no
  // refusal but a rename.
  for (const char* name : {"dog.bmp", "CAT.BMP"}) {
    rebuilds_.clear();
    const QString target = pics_ + QLatin1Char('/') + QString::fromLatin1(name);
    prompter_.chooseFile(target);
    // Set again on each pass, so that the command starts from cat.bmp whatever the move before
    // left in the shared values.
    values_.currentFile = cat_;
    operations().mnuMoveFile_Click();
    EXPECT_FALSE(QFileInfo::exists(cat_)) << name;
    EXPECT_EQ(test::readFile(target), QByteArray("cat bytes"));
    EXPECT_EQ(rebuilds_, std::vector<FilterMode>{FilterMode::AllFiles});
    EXPECT_EQ(settings::read(settings::MoveDir), pics_ + QLatin1Char('/'));
    // Puts the picture back under its first name, because the next pass moves cat.bmp again.
    QFile::rename(target, cat_);
  }
}

// The filter passed to the rebuild follows from the one in force: icons only and all files stay as
// they are, while a chosen pattern becomes all files.
TEST_F(FileOperationsTest, RebuildKeepsIconsOnlyAndTurnsAPatternIntoAllFiles) {
  const struct {
    FilterMode before;
    FilterMode after;
  } cases[] = {{FilterMode::IconsOnly, FilterMode::IconsOnly},
               {FilterMode::AllFiles, FilterMode::AllFiles},
               {FilterMode::ChosenPattern, FilterMode::AllFiles}};
  for (const auto& c : cases) {
    rebuilds_.clear();
    values_.filterMode = c.before;
    values_.currentFile = cat_;
    // The target is outside the album's folder and a rebuild is still expected, unlike for a copy
    // to the same place: a move takes the picture out of the folder on show.
    prompter_.chooseFile(other_ + QStringLiteral("/cat.bmp"));
    operations().mnuMoveFile_Click();
    EXPECT_EQ(rebuilds_, std::vector<FilterMode>{c.after});
    QFile::rename(other_ + QStringLiteral("/cat.bmp"), cat_);
  }
}

TEST_F(FileOperationsTest, FailedCopyOrMoveKeepsSourceAndTarget) {
  // A folder in the way of the target: the copy cannot be written.
  const QString blocked = other_ + QStringLiteral("/cat.bmp");
  // The inner folder matters. An empty directory could be cleared away with a plain rmdir, but one
  // with something in it can be neither removed that way nor replaced by a file.
  QDir().mkpath(blocked + QStringLiteral("/inside"));
  for (CopyMode mode : {CopyMode::Copy, CopyMode::Move}) {
    prompter_.clear();
    prompter_.chooseFile(blocked).answer(Answer::Yes);
    const CopyOrMoveResult result = operations().CopyOrMoveImage(mode);
    // Done only says that the operation ran to its end without being refused or cancelled. Whether
    // the file arrived is told by the copied flag, so a caller has to look at both.
    EXPECT_EQ(result.status, TransferStatus::Done);
    EXPECT_FALSE(result.copied);
    EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("WARNING"));
    // Only the start of the message is compared, up to the source path; the wording after it is
    // left open.
    EXPECT_TRUE(prompter_.lastCall().text.startsWith(
        (mode == CopyMode::Copy ? QStringLiteral("Cannot copy ") : QStringLiteral("Cannot move ")) + cat_))
        << prompter_.lastCall().text.toStdString();
    EXPECT_EQ(test::readFile(cat_), QByteArray("cat bytes"));
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
  }
}

TEST_F(FileOperationsTest, CopyReplacesAnExistingTargetWhole) {
  // The old content has 27 bytes and the new one 9. Writing over it without cutting the file would
  // leave 18 old bytes at the end, which the comparison below would show.
  const QString target = test::writeFile(other_ + QStringLiteral("/cat.bmp"), "an older and longer picture");
  prompter_.chooseFile(target).answer(Answer::Yes);
  EXPECT_TRUE(operations().CopyOrMoveImage(CopyMode::Copy).copied);
  EXPECT_EQ(test::readFile(target), QByteArray("cat bytes"));
  // Hidden files are listed too, so a temporary or backup file left beside the target would make
  // this fail.
  EXPECT_EQ(QDir(other_).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cat.bmp")});
}

TEST_F(FileOperationsTest, RenamePromptConflictRetryAndCancel) {
  test::writeFile(pics_ + QStringLiteral("/dog.bmp"), "dog bytes");
  // The typed name has no folder, so it is resolved against this one, where dog.bmp already
  // exists.
  prompter_.setCurrentFolder(pics_);
  // Four replies for two rounds: a name, Retry, the same name, Cancel. Retry must bring the name
  // box back, and Cancel must end the command without a further prompt.
  prompter_.type(QStringLiteral("dog.bmp"))
      .answer(Answer::Retry)
      .type(QStringLiteral("dog.bmp"))
      .answer(Answer::Cancel);
  operations().mnuRenameFile_Click();

  const auto& calls = prompter_.calls();
  ASSERT_EQ(calls.size(), 4u);
  // Calls 0 and 2 are the name box, 1 and 3 the conflict message. The default text is empty both
  // times, so the rejected name is not offered again.
  for (int i : {0, 2}) {
    EXPECT_EQ(calls[i].kind, PromptCall::Kind::Input);
    EXPECT_EQ(calls[i].title, QStringLiteral("FILE RENAME"));
    EXPECT_EQ(calls[i].text, QStringLiteral("Rename cat.bmp to"));
    EXPECT_EQ(calls[i].defaultText, QString());
  }
  for (int i : {1, 3}) {
    EXPECT_EQ(calls[i].title, QStringLiteral("WARNING!"));
    EXPECT_EQ(calls[i].text, QStringLiteral("dog.bmp already exists"));
    EXPECT_EQ(calls[i].icon, MessageIcon::Critical);
    EXPECT_EQ(calls[i].buttons, Buttons::RetryCancel);
  }
  EXPECT_EQ(test::readFile(cat_), QByteArray("cat bytes"));
  EXPECT_EQ(test::readFile(pics_ + QStringLiteral("/dog.bmp")), QByteArray("dog bytes"));
  EXPECT_TRUE(rebuilds_.empty());
}

// With no current folder a bare name lands beside the image, in pics. With one set it lands there,
// so a rename can also move the file. A full path ignores the current folder.
TEST_F(FileOperationsTest, RenameResolvesABareNameAgainstTheCurrentFolder) {
  const struct {
    QString currentFolder;
    QString answer;
    QString landsAt;
  } cases[] = {
      {QString(), QStringLiteral("tiger.bmp"), pics_ + QStringLiteral("/tiger.bmp")},
      {other_, QStringLiteral("tiger.bmp"), other_ + QStringLiteral("/tiger.bmp")},
      {other_, pics_ + QStringLiteral("/lion.bmp"), pics_ + QStringLiteral("/lion.bmp")},
  };
  for (const auto& c : cases) {
    rebuilds_.clear();
    // Starting from a chosen pattern checks that a rename turns it into all files for the rebuild,
    // just as a move does.
    values_.filterMode = FilterMode::ChosenPattern;
    values_.currentFile = cat_;
    prompter_.setCurrentFolder(c.currentFolder);
    prompter_.type(c.answer);
    operations().mnuRenameFile_Click();
    EXPECT_EQ(test::readFile(c.landsAt), QByteArray("cat bytes")) << c.landsAt.toStdString();
    EXPECT_FALSE(QFileInfo::exists(cat_));
    EXPECT_EQ(rebuilds_, std::vector<FilterMode>{FilterMode::AllFiles});
    // Brings the picture back from wherever it landed, since each row starts from cat.bmp in pics.
    QFile::rename(c.landsAt, cat_);
  }
}

// The first call meets a cancelled box, the second an empty name. Both end silently: two prompts
// in total means that neither call added a message of its own.
TEST_F(FileOperationsTest, RenameCancelledOrEmptyDoesNothing) {
  prompter_.cancel().type(QString());
  operations().mnuRenameFile_Click();
  operations().mnuRenameFile_Click();
  EXPECT_EQ(prompter_.calls().size(), 2u);
  EXPECT_TRUE(QFileInfo::exists(cat_));
  EXPECT_TRUE(rebuilds_.empty());
}

TEST_F(FileOperationsTest, RenameIntoAMissingFolderReportsTheFailure) {
  // Relative, with folders that do not exist, so the name is free and no conflict is reported; the
  // rename itself is what fails.
  prompter_.type(QStringLiteral("no/such/folder/cat.bmp"));
  operations().mnuRenameFile_Click();
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (GLYPHW1: mnuRenameFile_Click)"));
  EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::Critical);
  // The failure goes through the general error report, a critical message with one beep, and not
  // through the warning used for a name conflict.
  EXPECT_EQ(desktop_.beepCount(), 1);
  EXPECT_EQ(test::readFile(cat_), QByteArray("cat bytes"));
  EXPECT_TRUE(rebuilds_.empty());
}

}  // namespace
}  // namespace gw
