// The help window over the shipped help file, and a missing help file.

#include <gtest/gtest.h>

#include <QTextBrowser>

#include "app/HelpWindow.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

// Runs the help window on its own, with a context that points to the fixture's prompter, desktop
// and values. Those three are declared first and so outlive both the context and the window that
// use them.
class HelpWindowTest : public testing::Test {
 protected:
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
  HelpWindow help{context};
};

TEST_F(HelpWindowTest, ShowsTheShippedHelpFileAtItsContents) {
  ASSERT_TRUE(help.showContents(QStringLiteral(GLYPHWORK_SOURCE_DIR "/data/glyphwrk.hlp")));
  EXPECT_TRUE(help.isVisible());
  const QString text = help.browser()->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Contents")));
  EXPECT_TRUE(text.contains(QStringLiteral("Image Browser")));
  EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(HelpWindowTest, MissingHelpFileBeepsAndSaysSo) {
  // On failure the window stays hidden, the desktop beeps once and a single message names the full
  // path that was tried.
  EXPECT_FALSE(help.showContents(QStringLiteral("/no/such/folder/glyphwrk.hlp")));
  EXPECT_FALSE(help.isVisible());
  EXPECT_EQ(desktop.beepCount(), 1);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("WARNING!"));
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("/no/such/folder/glyphwrk.hlp not found!"));
}

}  // namespace
}  // namespace gw
