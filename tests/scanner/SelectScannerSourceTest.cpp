// "Select TWAIN Source": the SANE devices listed, the choice remembered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "ScannerTestSupport.h"
#include "icons/scanner/ScannerSourceDialog.h"
#include "icons/scanner/SelectScannerSource.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"

namespace gw {
namespace {

// The choice of a scanner is run with a callback in place of the dialog, and the stored device
// name and the prompts are checked afterwards. SANE's virtual devices provide a real list; a
// scripted device provides the empty list and the failures. The dialog itself is tested
// separately, from a timer that acts while it is open.
class SelectScannerSourceTest : public testing::Test {
 protected:
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
};

TEST_F(SelectScannerSourceTest, ListsTheVirtualScannersAndRemembersTheChoice) {
  // Has to come before the scanner is used, since SANE reads its configuration folder only once,
  // at the first start in the process.
  const test::SaneTestScanner sane;
  SaneScanner scanner;
  QList<ScannerSource> offered;
  int preselected = -1;
  const auto chooseSecond = [&](const QList<ScannerSource>& sources, int current) -> std::optional<int> {
    offered = sources;
    preselected = current;
    return 1;
  };
  selectScannerSource(context, scanner, chooseSecond);
  ASSERT_EQ(offered.size(), 2);
  // Nothing was stored yet, so the first row is offered. The callback answers row 1, whose device
  // name is then stored.
  EXPECT_EQ(preselected, 0);
  EXPECT_EQ(settings::read(settings::ScannerDevice), QStringLiteral("test:1"));

  // The stored choice is preselected next time; Cancel keeps it.
  selectScannerSource(context, scanner, [&](const QList<ScannerSource>&, int current) -> std::optional<int> {
    preselected = current;
    return std::nullopt;
  });
  EXPECT_EQ(preselected, 1);
  EXPECT_EQ(settings::read(settings::ScannerDevice), QStringLiteral("test:1"));
  EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(SelectScannerSourceTest, SaysSoWithoutAScannerAndReportsFailures) {
  bool asked = false;
  const auto choose = [&](const QList<ScannerSource>&, int) -> std::optional<int> {
    asked = true;
    return 0;
  };
  // With nothing scripted, the device answers successfully with an empty list, which is a
  // different case from a failure.
  test::ScriptedScanner none;
  selectScannerSource(context, none, choose);
  ASSERT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("FYI"));
  EXPECT_EQ(prompter.lastCall().text, noScannerMessage());

  test::ScriptedScanner broken;
  broken.failSources(Failure::of(err::ScannerFailure, QStringLiteral("Error during device I/O")));
  selectScannerSource(context, broken, choose);
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("Error number 20080\nError during device I/O"));
  EXPECT_EQ(prompter.lastCall().buttons, Buttons::Ok);

  // A cancelled listing must stay silent, which can only be seen with the earlier messages gone.
  prompter.clear();
  test::ScriptedScanner cancelled;
  cancelled.failSources(Failure::of(err::ScanCancelled));
  selectScannerSource(context, cancelled, choose);
  EXPECT_TRUE(prompter.calls().empty());
  // One flag covers all three devices: without a list to choose from, the callback must not be
  // reached.
  EXPECT_FALSE(asked);
  EXPECT_TRUE(settings::read(settings::ScannerDevice).isEmpty());
}

TEST(ScannerSourceDialog, ShowsEveryDeviceAndReturnsTheChosenRow) {
  const QList<ScannerSource> sources = {{QStringLiteral("test:0"), QStringLiteral("Noname"),
                                         QStringLiteral("frontend-tester"), QStringLiteral("virtual device")},
                                        {QStringLiteral("net:host:x"), QString(), QString(), QString()}};
  // Choosing blocks in the dialog's own event loop, so the checks are queued beforehand and run
  // once that loop starts.
  QTimer::singleShot(0, [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<ScannerSourceDialog*>(widget); dialog && dialog->isVisible()) {
        EXPECT_EQ(dialog->list().count(), 2);
        // Maker and model come first with the device name in brackets; the second device has
        // neither and shows its name alone.
        EXPECT_EQ(dialog->list().item(0)->text(), QStringLiteral("Noname frontend-tester (test:0)"));
        EXPECT_EQ(dialog->list().item(1)->text(), QStringLiteral("net:host:x"));
        EXPECT_EQ(dialog->chosenRow(), 1);
        // Moves away from the preselected row 1, so that the 0 returned below must come from the
        // list and not from the argument.
        dialog->list().setCurrentRow(0);
        dialog->accept();
      }
  });
  EXPECT_EQ(ScannerSourceDialog::choose(sources, 1, nullptr), 0);
}

}  // namespace
}  // namespace gw
