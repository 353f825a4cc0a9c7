// What the toolbar buttons do: "Edit icon" in its refusals and its two
// windows, "Create new icon", the refusals outside their filters, delete,
// and the help commands ("Other Products" with a missing file).

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "album/trash/TrashCan.h"
#include "app/MainToolbar.h"
#include "app/TipTimer.h"
#include "app/commands/ExtractionCommands.h"
#include "app/commands/HelpCommands.h"
#include "app/commands/ToolbarCommands.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

// A desktop that records the files it is asked to open instead of opening
// them.
class RecordingDesktop : public Desktop {
 public:
  // The log belongs to the fixture, whose callbacks write to it too, so opened files, editor calls
  // and rereads appear in one list in the order they happened.
  explicit RecordingDesktop(QStringList& log) : log_(log) {}
  bool openUrl(const QUrl& url) override {
    // Converted back to a local path, so a test can compare the entry with the file name it wrote.
    log_ << QStringLiteral("open ") + url.toLocalFile();
    return true;
  }

 private:
  QStringList& log_;
};

// Puts the toolbar commands on recording callbacks: a click runs the real command, and the test
// then reads log_, filters_, the prompter and the shared values. Members are built in the order
// declared, so log_ precedes desktop_ and context_ precedes the commands that take it. actions_
// and hooks_ are still empty at that point; SetUp fills them.
class ToolbarCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    values_.filterMode = FilterMode::AllFiles;
    // Ends in a slash because file names are appended to it directly, as in the expected path of
    // Products.txt.
    values_.appFolder = folder_.path() + QLatin1Char('/');
    actions_.currentProgram = [this] { return program_; };
    actions_.applyFilter = [this](FilterMode mode) { filters_.push_back(mode); };
    actions_.rereadListing = [this] { log_ << QStringLiteral("reread"); };
    actions_.refillFirstPages = [this] { log_ << QStringLiteral("refill"); };
    hooks_.openEditor = [this] {
      log_ << QStringLiteral("editor ") + values_.editFileName + (values_.editNewImage ? " new" : "");
      // Plays the editor's report of a saved image. It overwrites whatever the flag held before,
      // so a test sets the outcome through editorSaves_ and not through the flag.
      values_.albumNeedsRefresh = editorSaves_;
    };
    hooks_.openViewer = [this](const QString& path, bool modal) {
      log_ << QStringLiteral("viewer ") + path + (modal ? " modal" : "");
    };
  }

  // Builds a new object for each click; what lasts between clicks is in the members passed to it.
  ToolbarCommands commands() { return ToolbarCommands(context_, actions_, hooks_, trash_, extraction_, help_, &tips_); }
  void select(const QString& path) {
    // Slot, slot file and current file are set together, so commands find the same image whichever
    // of them they read. An empty path leaves slot 0 selected but without a file.
    values_.selectedSlot = 0;
    values_.slotFiles[0] = path;
    values_.currentFile = path;
  }

  QTemporaryDir folder_;
  ScriptedPrompter prompter_;
  QStringList log_;
  RecordingDesktop desktop_{log_};
  SharedValues values_;
  AppContext context_{prompter_, desktop_, values_};
  AlbumActions actions_;
  WindowHooks hooks_;
  QString program_;
  std::vector<FilterMode> filters_;
  bool editorSaves_ = false;
  TrashCan trash_{context_, actions_};
  ExtractionCommands extraction_{context_, actions_};
  HelpCommands help_{context_};
  MainToolbar toolbar_;
  TipTimer tips_{toolbar_, TipWindow{}};
};

TEST_F(ToolbarCommandsTest, EditIconRefusals) {
  const QString cat = folder_.filePath(QStringLiteral("cat.ico"));
  const struct {
    FilterMode filter;
    QString program;
    QString selected;
    bool trashed;
    const char* text;
    MessageIcon icon;
  } cases[] = {
      {FilterMode::ProgramsAndLibraries, QStringLiteral("/p/tools.dll"), QStringLiteral("icon 1"), false,
       "Icon(s) must be extracted first before editing.", MessageIcon::Warning},
      {FilterMode::AllFiles, QString(), QString(), false, "No icon to edit!\n(Click on an icon to select it first)",
       MessageIcon::Warning},
      {FilterMode::IconsOnly, QString(), cat, true, "This image has already been deleted!", MessageIcon::Information},
  };
  for (const auto& c : cases) {
    // A new trash for each case, so an image deleted in one case can't cause the refusal in
    // another.
    TrashCan trash(context_, actions_);
    prompter_.clear();
    values_.filterMode = c.filter;
    program_ = c.program;
    select(c.selected);
    if (c.trashed) trash.DeleteImage();
    ToolbarCommands(context_, actions_, hooks_, trash, extraction_, help_, &tips_).click(ToolbarButton::EditIcon);
    // Exactly one call, so deleting the image beforehand asks nothing and the refusal is the only
    // message.
    ASSERT_EQ(prompter_.calls().size(), 1u) << c.text;
    EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("FYI"));
    EXPECT_EQ(prompter_.lastCall().text, QString::fromLatin1(c.text));
    EXPECT_EQ(prompter_.lastCall().icon, c.icon);
  }
  // No case reached the editor or the viewer, since either would have left an entry.
  EXPECT_TRUE(log_.isEmpty());
}

TEST_F(ToolbarCommandsTest, EditIconOpensTheEditorForIconsAndTheViewerOtherwise) {
  const struct {
    const char* name;
    const char* opened;
  } cases[] = {
      {"owl.ico", "editor %1"},
      {"OWL.ICO", "editor %1"},
      {"ico", "viewer %1 modal"},  // a name of exactly three characters is no icon file
      {"cat.bmp", "viewer %1 modal"},
  };
  for (const auto& c : cases) {
    log_.clear();
    const QString path = folder_.filePath(QString::fromLatin1(c.name));
    select(path);
    // Tips are switched on but the timer is stopped, so finding it active after the click shows
    // that the command started it.
    values_.toolTips = true;
    tips_.stop();
    commands().click(ToolbarButton::EditIcon);
    // The whole list is compared, so the other window must not open as well. An editor entry
    // ending in \" new\" would also fail: editing an existing file is not creating one.
    EXPECT_EQ(log_, QStringList{QString::fromLatin1(c.opened).arg(path)}) << c.name;
    EXPECT_TRUE(prompter_.calls().empty());
    EXPECT_TRUE(tips_.isActive());  // restarted afterwards
  }
  EXPECT_FALSE(values_.editNewImage);
  // The album is not refilled after editing.
  EXPECT_TRUE(filters_.empty());
}

TEST_F(ToolbarCommandsTest, CreateIcon) {
  const struct {
    bool programChosen;
    bool toolTips;
    bool saved;
    QStringList log;
  } cases[] = {
      {false, false, false, {QStringLiteral("editor  new")}},
      {true, true, true, {QStringLiteral("editor  new"), QStringLiteral("reread"), QStringLiteral("refill")}},
  };
  for (const auto& c : cases) {
    log_.clear();
    filters_.clear();
    values_.filterMode = c.programChosen ? FilterMode::ProgramsAndLibraries : FilterMode::IconsOnly;
    program_ = c.programChosen ? QStringLiteral("/p/tools.dll") : QString();
    values_.toolTips = c.toolTips;
    // Left over on purpose: the command has to clear the old file name before the editor opens, or
    // it would still be there at the check below.
    values_.currentFile = QStringLiteral("/p/old.ico");
    values_.albumNeedsRefresh = true;
    editorSaves_ = c.saved;
    commands().click(ToolbarButton::CreateIcon);
    EXPECT_EQ(log_, c.log);
    EXPECT_TRUE(values_.currentFile.isEmpty());
    // Only the case that starts in the program filter switches the filter, and does so once; the
    // icon filter is left as it is.
    EXPECT_EQ(filters_.size(), c.programChosen ? 1u : 0u);
    EXPECT_EQ(tips_.isActive(), c.toolTips);
  }
}

TEST_F(ToolbarCommandsTest, RefusalsOutsideTheirFilters) {
  values_.filterMode = FilterMode::AllFiles;
  // The two refusals mirror each other: extracting is turned down outside the program filter,
  // converting is turned down inside it.
  commands().click(ToolbarButton::ExtractIcon);
  EXPECT_EQ(
      prompter_.lastCall().text,
      QStringLiteral("Please switch to 'Show DLL/EXE only' under 'Options',\nthen select a DLL or EXE to extract."));
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("FYI"));

  values_.filterMode = FilterMode::ProgramsAndLibraries;
  program_ = QStringLiteral("/p/tools.dll");
  commands().click(ToolbarButton::ConvertImage);
  EXPECT_EQ(prompter_.lastCall().text, QStringLiteral("Cannot convert DLL/EXE file."));
  EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::Warning);
}

TEST_F(ToolbarCommandsTest, DeleteTrashesTheImageWithoutRefilling) {
  select(folder_.filePath(QStringLiteral("cat.bmp")));
  commands().click(ToolbarButton::Delete);
  // The picture was never written to disk, so the trash goes by its path alone. The empty log then
  // shows that neither a reread nor a refill followed.
  EXPECT_TRUE(trash_.contains(values_.currentFile));
  EXPECT_TRUE(log_.isEmpty());
}

TEST_F(ToolbarCommandsTest, OtherProductsWithTheFileMissingAndPresent) {
  // Nothing has been written to the folder yet, so this call takes the missing-file path: one
  // critical message, one beep and nothing opened.
  help_.ShowTextFile(QStringLiteral("Products.txt"));
  ASSERT_EQ(prompter_.calls().size(), 1u);
  EXPECT_EQ(prompter_.lastCall().title, QStringLiteral("WARNING!"));
  EXPECT_EQ(prompter_.lastCall().text, values_.appFolder + QStringLiteral("Products.txt not found!"));
  EXPECT_EQ(prompter_.lastCall().icon, MessageIcon::Critical);
  EXPECT_EQ(desktop_.beepCount(), 1);
  EXPECT_TRUE(log_.isEmpty());

  const QString products = test::writeFile(values_.appFolder + QStringLiteral("Products.txt"), "Glyphwork 95\n");
  help_.ShowTextFile(QStringLiteral("Products.txt"));
  EXPECT_EQ(log_, QStringList{QStringLiteral("open ") + products});
  // Still the one message from the first call: opening a file that is present adds none.
  EXPECT_EQ(prompter_.calls().size(), 1u);
}

TEST_F(ToolbarCommandsTest, HelpButtonOpensTheHelpFile) {
  QString shown;
  // The viewer callback receives the full path, built from appFolder, even though no such file
  // exists in the test's folder.
  help_.setHelpViewer([&](const QString& path) { shown = path; });
  commands().click(ToolbarButton::Help);
  EXPECT_EQ(shown, values_.appFolder + QStringLiteral("glyphwrk.hlp"));
}

}  // namespace
}  // namespace gw
