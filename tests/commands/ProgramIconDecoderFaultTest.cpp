// The window's extraction commands on a library whose second icon is a PNG
// that libpng aborts on (an injected fault): the icon is read by the
// decoding helper, so the abort costs that icon a message, the other icons
// are extracted, and this process (which plays the window) goes on.

#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <functional>

#include "FaultInjection.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "app/commands/ExtractionCommands.h"
#include "app/commands/IconGroupCommand.h"
#include "icons/IconFile.h"

namespace gw {
namespace {

const QString kAborted = QStringLiteral("its reader stopped (Aborted)");

class ProgramIconDecoderFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    program_ = test::writeLibraryThatAborts(folder_.path());
    if (program_.isEmpty()) GTEST_SKIP() << "the MinGW resource tools are not installed";
    desktop_.forceScreenDepth(24);
    values_.filterMode = FilterMode::ProgramsAndLibraries;
    values_.iconCount = 3;
    actions_.currentProgram = [this] { return program_; };
    actions_.setFolderLine = [this](const QString& text) { folderLine_ = text; };
  }

  QString target(const QString& name) const { return folder_.filePath(name); }

  QTemporaryDir folder_;
  QString program_;
  ScriptedPrompter prompter_;
  Desktop desktop_;
  SharedValues values_;
  AppContext context_{prompter_, desktop_, values_};
  AlbumActions actions_;
  QString folderLine_;
};

TEST_F(ProgramIconDecoderFaultTest, OneIconCommandsReportTheAbortedIconOnly) {
  struct Case {
    const char* command;
    int icon;
    bool written;  // else a message saying the reader stopped
  };
  const Case cases[] = {
      {"icon", 0, true},
      {"icon", 1, false},
      {"icon", 2, true},
      // A group is copied as stored, its PNG never decoded.
      {"group", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.icon));
    const QString path = target(QStringLiteral("%1%2.ico").arg(QLatin1String(c.command)).arg(c.icon));
    values_.selectedIcon = c.icon;
    prompter_.clear();
    prompter_.chooseFile(path);
    {
      const test::InjectedPngAbort fault(QLatin1Char('/') + test::kLibraryAbortMarker);
      if (QLatin1String(c.command) == QLatin1String("icon"))
        ExtractionCommands(context_, actions_).SaveExtractICO();
      else
        IconGroupCommand(context_, actions_).SaveExtractIconGroup();
    }
    const std::vector<PromptCall> messages = prompter_.messages();
    EXPECT_EQ(QFileInfo::exists(path), c.written);
    if (c.written) {
      EXPECT_TRUE(messages.empty());
      EXPECT_TRUE(readIconFile(path).ok());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_TRUE(messages[0].text.contains(kAborted)) << messages[0].text.toStdString();
    }
  }
}

TEST_F(ProgramIconDecoderFaultTest, ExtractAllPassesOverTheAbortedIcon) {
  prompter_.chooseFile(target(QStringLiteral("app.ico")));
  {
    const test::InjectedPngAbort fault(QLatin1Char('/') + test::kLibraryAbortMarker);
    ExtractionCommands(context_, actions_).mnuExtractAll_Click();
  }
  EXPECT_EQ(folderLine_, QStringLiteral("Extracting icon 2 of 3"));
  EXPECT_TRUE(prompter_.messages().empty());
  for (int i = 0; i < 3; ++i) {
    const QString icon = target(QStringLiteral("app%1.ico").arg(i));
    EXPECT_EQ(QFileInfo::exists(icon), i != 1) << icon.toStdString();
    if (i == 1) continue;
    const Outcome<IconImage> read = readIconFile(icon);
    ASSERT_TRUE(read.ok()) << icon.toStdString();
    EXPECT_EQ(read->color.pixelColor(16, 16), QColor(Qt::red));
  }
}

// Escape pressed while the icons are read cancels the read: extracting
// all stops there, and one icon's extraction ends without a word.
TEST_F(ProgramIconDecoderFaultTest, EscapeWhileTheIconsAreReadStopsTheExtraction) {
  QObject receiver;
  auto pressEscape = [&receiver] {
    QCoreApplication::postEvent(&receiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  };
  prompter_.chooseFile(target(QStringLiteral("app.ico")));
  pressEscape();
  ExtractionCommands(context_, actions_).mnuExtractAll_Click();
  EXPECT_EQ(folderLine_, QStringLiteral("Extraction stopped after 0 of 3 icons"));
  EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("app0.ico"))));

  prompter_.clear();
  prompter_.chooseFile(target(QStringLiteral("one.ico")));
  pressEscape();
  ExtractionCommands(context_, actions_).SaveExtractICO();
  EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("one.ico"))));
  EXPECT_TRUE(prompter_.messages().empty());
}

// A file that is no program gives each command its report, read in the
// helper as a program that can be read is.
TEST_F(ProgramIconDecoderFaultTest, AFileThatIsNoProgramIsReported) {
  program_ = test::writeFile(target(QStringLiteral("plain.dll")), "plain text");
  const std::function<void()> commands[] = {
      [this] { ExtractionCommands(context_, actions_).SaveExtractICO(); },
      [this] { IconGroupCommand(context_, actions_).SaveExtractIconGroup(); },
  };
  for (const std::function<void()>& command : commands) {
    prompter_.clear();
    prompter_.chooseFile(target(QStringLiteral("out.ico")));
    command();
    EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("out.ico"))));
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_EQ(prompter_.messages()[0].icon, MessageIcon::Critical);
  }
}

}  // namespace
}  // namespace gw
