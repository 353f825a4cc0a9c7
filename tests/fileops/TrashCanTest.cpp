// The trash can: deleting puts images on the list, the exact lookup, the
// trash window's caption and position, emptying (with files that cannot be
// deleted), the exit question, and deleting a program file in filter 2.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "TestEnvironment.h"
#include "album/trash/TrashCan.h"
#include "album/trash/TrashWindow.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"

namespace gw {
namespace {

// The states the toolbar's trash picture was told, in order.
struct FullnessLog {
  // The connection holds the address of this log, so the log must stay where it was built and must
  // outlive any signal the trash can still sends.
  explicit FullnessLog(TrashCan& trash) {
    QObject::connect(&trash, &TrashCan::fullChanged, [this](bool full) { states.push_back(full); });
  }
  std::vector<bool> states;
};

// Three files fill the first three album slots, and callbacks that only count or record stand for
// the album. Tests queue replies on the prompter, act on the trash can, then compare its list with
// the files on disk.
class TrashCanTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    for (const char* name : {"cat.bmp", "dog.bmp", "owl.ico"})
      files_ << test::writeFile(folder_.filePath(QString::fromLatin1(name)), name);
    // Slot and file share an index, so deleteSlot(1) is about files_[1].
    for (int i = 0; i < files_.size(); ++i) values_.slotFiles[i] = files_[i];
    values_.filterMode = FilterMode::AllFiles;
    actions_.showDeletedPicture = [this](int slot) { deletedSlots_.push_back(slot); };
    actions_.hideSelectionFrame = [this] { ++hiddenFrames_; };
    actions_.rereadListing = [this] { ++rereads_; };
    actions_.refillFirstPages = [this] { ++refills_; };
    // Built last, once the callbacks are set, so that it has them from the start.
    trash_ = std::make_unique<TrashCan>(context_, actions_);
  }

  // Selects a slot and deletes its image.
  void deleteSlot(int slot) {
    // The slot number and the path have to agree, as they do after a click in the album;
    // DeleteImage works from both.
    values_.selectedSlot = static_cast<qint16>(slot);
    values_.currentFile = values_.slotFiles[slot];
    trash_->DeleteImage();
  }

  QTemporaryDir folder_;
  QStringList files_;
  ScriptedPrompter prompter_;
  Desktop desktop_;
  SharedValues values_;
  AppContext context_{prompter_, desktop_, values_};
  AlbumActions actions_;
  std::vector<int> deletedSlots_;
  int hiddenFrames_ = 0, rereads_ = 0, refills_ = 0;
  // Declared last and therefore destroyed first, while the context and the callbacks it was built
  // from still exist.
  std::unique_ptr<TrashCan> trash_;
};

TEST(TrashCaptionTest, LeadingBlankCountAndSingular) {
  const struct {
    int count;
    // Matters for a count of 0: a trash that became empty by taking out its last entry reads " 0
    // item", otherwise " 0 items".
    bool emptiedByRemoval;
    const char* caption;
  } cases[] = {{0, false, " 0 items"}, {1, false, " 1 item"}, {3, false, " 3 items"}, {0, true, " 0 item"}};
  for (const auto& c : cases)
    EXPECT_EQ(TrashCan::captionText(c.count, c.emptiedByRemoval), QString::fromLatin1(c.caption));
}

TEST_F(TrashCanTest, DeletePutsTheImageInTheTrash) {
  FullnessLog full(*trash_);
  deleteSlot(1);
  EXPECT_EQ(trash_->entries(), QStringList{files_[1]});
  // The album is told which slot to show as deleted and to hide the selection frame, once each.
  // The file itself stays on disk until the trash is emptied.
  EXPECT_EQ(deletedSlots_, std::vector<int>{1});
  EXPECT_EQ(hiddenFrames_, 1);
  EXPECT_EQ(full.states, std::vector<bool>{true});
  EXPECT_TRUE(QFileInfo::exists(files_[1]));  // nothing is deleted yet
  EXPECT_TRUE(prompter_.calls().empty());
}

TEST_F(TrashCanTest, NothingSelected) {
  // An empty path brings the message. Further down a path is set but the slot is -1, and that case
  // ends without a message, so the prompt count stays at 1.
  values_.currentFile.clear();
  trash_->DeleteImage();
  ASSERT_EQ(prompter_.calls().size(), 1u);
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("FYI"));
  EXPECT_EQ(prompter_.lastCall().text, QStringLiteral("No image to delete!\n(Click on an image to select it first)"));
  EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::Warning);

  values_.currentFile = files_[0];
  values_.selectedSlot = -1;
  trash_->DeleteImage();
  EXPECT_EQ(prompter_.calls().size(), 1u);
  EXPECT_TRUE(trash_->isEmpty());
}

TEST_F(TrashCanTest, LookupIsExactPathEquality) {
  const QString cat = folder_.filePath(QStringLiteral("cat.bmp"));
  // The rows with cat.bm and cat.bmp.old guard against a search for part of a path: each pair
  // differs only at the end, and one name begins with the other. The "/./" row shows that paths
  // are normalised first, and the CAT.BMP row that case counts.
  const struct {
    QString entry;
    QString image;
    bool trashed;
  } cases[] = {
      {cat, cat, true},
      {cat, folder_.path() + QStringLiteral("/./cat.bmp"), true},
      {cat, folder_.filePath(QStringLiteral("cat.bm")), false},
      {cat, folder_.filePath(QStringLiteral("CAT.BMP")), false},
      {cat + QStringLiteral(".old"), cat, false},
      {cat, QString(), false},
  };
  for (const auto& c : cases) {
    // A trash can of its own for each row, so that an entry from an earlier row cannot answer the
    // lookup.
    TrashCan trash(context_, actions_);
    values_.slotFiles[0] = c.entry;
    values_.selectedSlot = 0;
    values_.currentFile = c.entry;
    trash.DeleteImage();
    EXPECT_EQ(trash.contains(c.image), c.trashed) << c.entry.toStdString() << " / " << c.image.toStdString();
  }
}

TEST_F(TrashCanTest, DeletingTheSameImageTwiceOpensTheTrashWindow) {
  deleteSlot(0);
  // Set on purpose, as if left over from an earlier emptying. Without the reset before the window
  // opens, closing it would refill the album for nothing.
  values_.trashEmptied = true;
  QString shownCaption;
  int shownRows = -1;
  // The next deleteSlot blocks in the modal window, so the checks must be queued before it. The
  // timer fires inside the window's own event loop, reads what is shown and closes it, which lets
  // deleteSlot return.
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<TrashWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    shownCaption = window->windowTitle();
    shownRows = window->list()->count();
    window->cancelWindow();
  });
  deleteSlot(0);
  EXPECT_EQ(shownCaption, QStringLiteral(" 1 item"));
  EXPECT_EQ(shownRows, 1);
  EXPECT_EQ(trash_->entries().size(), 1);
  // TrashEmptied was cleared before the window opened, so no refill.
  EXPECT_FALSE(values_.trashEmptied);
  EXPECT_EQ(refills_, 0);
}

TEST_F(TrashCanTest, RemovingTheOnlyEntryRestoresTheImage) {
  deleteSlot(2);
  // Attached only after the deletion, so the expected list holds just the change to empty and not
  // the earlier change to full.
  FullnessLog full(*trash_);
  TrashWindow& window = trash_->window();
  // Taking an entry off the list deletes no file. It asks for an album refresh, so that the image
  // can be shown as present again.
  window.removeRow(0);
  EXPECT_TRUE(trash_->isEmpty());
  EXPECT_EQ(window.windowTitle(), QStringLiteral(" 0 item"));
  EXPECT_EQ(window.list()->count(), 0);
  EXPECT_EQ(full.states, std::vector<bool>{false});
  EXPECT_TRUE(values_.albumNeedsRefresh);
  EXPECT_FALSE(trash_->contains(files_[2]));
}

TEST_F(TrashCanTest, EmptyTrashQuestionAndAnswers) {
  const struct {
    int images;
    Answer reply;
    const char* question;
  } cases[] = {
      {1, Answer::No, "1 image will be permanently deleted.  Are you sure?"},
      {2, Answer::No, "2 images will be permanently deleted.  Are you sure?"},
      {2, Answer::Yes, "2 images will be permanently deleted.  Are you sure?"},
  };
  for (const auto& c : cases) {
    // A new trash can per row; entries kept after a No would otherwise be counted in the next
    // question.
    TrashCan trash(context_, actions_);
    FullnessLog full(trash);
    for (int i = 0; i < c.images; ++i) {
      values_.selectedSlot = static_cast<qint16>(i);
      values_.currentFile = files_[i];
      trash.DeleteImage();
    }
    // Clears what the deletions recorded, so that the checks below see the prompts of EmptyTrash
    // alone.
    prompter_.clear();
    values_.trashEmptied = false;
    prompter_.answer(c.reply);
    const EmptyResult result = trash.EmptyTrash();
    EXPECT_EQ(prompter_.lastCall().text, QString::fromLatin1(c.question));
    EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("WARNING!"));
    EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::Critical);
    EXPECT_EQ(prompter_.lastCall().buttons, Buttons::YesNo);
    // One flag drives the remaining checks: a No must leave the entries, the files, the emptied
    // flag and the picture of the full can as they were.
    const bool yes = c.reply == Answer::Yes;
    EXPECT_EQ(result, yes ? EmptyResult::Emptied : EmptyResult::Kept);
    EXPECT_EQ(trash.entries().size(), yes ? 0 : c.images);
    EXPECT_EQ(values_.trashEmptied, yes);
    for (int i = 0; i < c.images; ++i) EXPECT_EQ(QFileInfo::exists(files_[i]), !yes);
    // The toolbar shows the empty can only after a real emptying.
    EXPECT_EQ(full.states.back(), !yes);
    // Writes the files afresh, since the row answered with Yes has really deleted them.
    for (int i = 0; i < c.images; ++i) test::writeFile(files_[i], "again");
  }
  // Counted over the three rows: only the one answered with Yes rereads the folder listing.
  EXPECT_EQ(rereads_, 1);
}

TEST_F(TrashCanTest, FilesThatCannotBeDeletedStayListedAndAreNamed) {
  // A folder with something in it cannot be deleted as a file; a file
  // already gone cannot be deleted either.
  const QString folderInTheWay = folder_.filePath(QStringLiteral("busy.bmp"));
  QDir().mkpath(folderInTheWay + QStringLiteral("/inside"));
  values_.slotFiles[3] = folderInTheWay;
  deleteSlot(0);
  deleteSlot(1);
  deleteSlot(3);
  // Taken away behind the trash can's back while still on its list. Together with the folder in
  // slot 3 this gives two failures with different reasons.
  QFile::remove(files_[1]);

  prompter_.answer(Answer::Yes);
  // One failure does not stop the rest: the first file is deleted, and the two that fail stay on
  // the list in their old order.
  EXPECT_EQ(trash_->EmptyTrash(), EmptyResult::PartlyEmptied);
  EXPECT_FALSE(QFileInfo::exists(files_[0]));
  EXPECT_EQ(trash_->entries(), (QStringList{files_[1], folderInTheWay}));
  const PromptCall report = prompter_.lastCall();
  EXPECT_EQ(report.title, QStringLiteral("WARNING"));
  // One line per image with its reason in brackets, joined by line breaks and with none after the
  // last.
  EXPECT_EQ(report.text, QStringLiteral("These images could not be deleted:\n") + files_[1] +
                             QStringLiteral("  (File not found)\n") + folderInTheWay +
                             QStringLiteral("  (Path/File access error)"));
  // Set after a partial emptying as well, since a file did go and the album has to take notice.
  EXPECT_TRUE(values_.trashEmptied);
}

TEST_F(TrashCanTest, ExitQuestion) {
  for (Answer reply : {Answer::No, Answer::Yes}) {
    TrashCan trash(context_, actions_);
    values_.selectedSlot = 0;
    values_.currentFile = files_[0];
    trash.DeleteImage();
    prompter_.clear();
    prompter_.answer(reply);
    trash.askOnExit();
    // A single prompt also for Yes: the exit question replaces the one EmptyTrash asks, so the
    // user is not asked twice.
    ASSERT_EQ(prompter_.calls().size(), 1u);
    EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("WARNING!"));
    EXPECT_EQ(prompter_.lastCall().text,
              QStringLiteral("Empty the trash can?\n(NOTE: All images in the trash can will be permanently deleted.)"));
    EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::None);
    // Yes deletes the file and No leaves it on disk, yet the list is empty after either answer.
    // Images that were kept are not remembered as trash.
    EXPECT_EQ(QFileInfo::exists(files_[0]), reply == Answer::No);
    EXPECT_TRUE(trash.isEmpty());
  }
  // An empty trash asks nothing.
  prompter_.clear();
  trash_->askOnExit();
  EXPECT_TRUE(prompter_.calls().empty());
}

TEST_F(TrashCanTest, ProgramFilterDeletesTheProgramFileAfterAsking) {
  const QString program = test::writeFile(folder_.filePath(QStringLiteral("tools.dll")), "MZ");
  int removed = 0;
  // The callbacks are changed here, after the fixture built its own trash can, so the test makes a
  // new one from them. They refer to local variables and must not be called once the test has
  // ended.
  actions_.currentProgram = [&] { return program; };
  actions_.removeCurrentProgram = [&] { ++removed; };
  TrashCan trash(context_, actions_);
  values_.filterMode = FilterMode::ProgramsAndLibraries;
  values_.selectedSlot = 0;
  // With this filter the selection is an icon inside a program and its text is no path. The file
  // to delete comes from currentProgram instead.
  values_.currentFile = QStringLiteral("icon 1");

  prompter_.answer(Answer::No);
  trash.DeleteImage();
  EXPECT_EQ(prompter_.lastCall().text, QStringLiteral("Are you sure you want to delete ") + program);
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("WARNING!"));
  EXPECT_EQ(prompter_.lastCall().buttons, Buttons::YesNo);
  EXPECT_TRUE(QFileInfo::exists(program));
  EXPECT_EQ(removed, 0);

  prompter_.answer(Answer::Yes);
  trash.DeleteImage();
  EXPECT_FALSE(QFileInfo::exists(program));
  EXPECT_EQ(removed, 1);
  // A program file is deleted at once after the question and does not pass through the trash list,
  // so it cannot be taken back from there.
  EXPECT_TRUE(trash.isEmpty());
}

TEST_F(TrashCanTest, ProgramThatCannotBeDeletedStaysListed) {
  const QString program = folder_.filePath(QStringLiteral("locked.exe"));
  // A folder with something in it bears the program's name, so deleting it as a file fails even
  // after a Yes.
  QDir().mkpath(program + QStringLiteral("/inside"));
  int removed = 0;
  actions_.currentProgram = [&] { return program; };
  actions_.removeCurrentProgram = [&] { ++removed; };
  TrashCan trash(context_, actions_);
  values_.filterMode = FilterMode::ProgramsAndLibraries;
  values_.selectedSlot = 0;
  values_.currentFile = QStringLiteral("icon 1");
  prompter_.answer(Answer::Yes);
  trash.DeleteImage();
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (GLYPHW1: Picture3_Click)"));
  EXPECT_EQ(desktop_.beepCount(), 1);
  // The program leaves the album's list only once its file is gone. Removing it earlier would hide
  // a file that still exists.
  EXPECT_EQ(removed, 0);
}

TEST_F(TrashCanTest, WindowReopensWhereCancelLeftIt) {
  TrashWindow& window = trash_->window();
  window.show();
  // With no position stored yet the window opens in the corner, so this test relies on starting
  // with empty settings for it.
  EXPECT_EQ(window.pos(), QPoint(0, 0));
  window.move(30, 40);
  window.cancelWindow();
  EXPECT_FALSE(window.isVisible());
  // Positions are stored at 15 units to the pixel: 30 times 15 is 450 and 40 times 15 is 600.
  // Reading divides again, which brings the window back to (30, 40).
  EXPECT_EQ(settings::read(settings::TrashCanLeft), QStringLiteral("450"));
  EXPECT_EQ(settings::read(settings::TrashCanTop), QStringLiteral("600"));
  window.show();
  EXPECT_EQ(window.pos(), QPoint(30, 40));
  window.cancelWindow();
}

TEST_F(TrashCanTest, EmptyButtonClosesTheWindowAndTheAlbumIsRefilled) {
  deleteSlot(0);
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<TrashWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    // Queued before the click, because the click asks its question and empties the trash before it
    // returns.
    prompter_.answer(Answer::Yes);
    window->emptyButton()->click();
  });
  // Blocks until the window closes. Emptying closes it without a cancel, and the refill is then
  // expected exactly once, whereas a window closed with nothing emptied causes none.
  trash_->openTrashWindow();
  EXPECT_FALSE(trash_->window().isVisible());
  EXPECT_FALSE(QFileInfo::exists(files_[0]));
  EXPECT_EQ(refills_, 1);
}

}  // namespace
}  // namespace gw
