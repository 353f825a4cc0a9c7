// The about box window: its report for forced inputs, the opening-screen
// check box and "OK".

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "TestEnvironment.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"
#include "viewers/AboutBox.h"

namespace gw {
namespace {

// Lets events run until the condition holds or the time is up.
template <class Condition>
bool waitFor(Condition condition, int milliseconds) {
  // The condition is asked before the clock is read, so one that already holds returns without
  // running any event. Each round handles pending events for up to 10 ms and does not sleep when
  // there are none.
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Asked once more after the loop, so a condition that came true in the last round counts even
  // when the time has run out.
  return condition();
}

class AboutBoxTest : public testing::Test {
 protected:
  AboutBoxTest() : box(context) {
    // The forced values must be in place before a test opens the box. They keep the report the
    // same on every machine.
    box.setSystemInfoSource([] {
      SystemInfo info;
      info.processorModel = QStringLiteral("AMD Ryzen 5 3600");
      info.processorCount = 12;
      info.systemName = QStringLiteral("Linux");
      info.systemRelease = QStringLiteral("6.1.0");
      // 16,777,216 bytes, which the report divides by 1024 to give 16,384 Kb.
      info.physicalMemoryBytes = 16ULL * 1024 * 1024;
      info.screenBitsPerPixel = 8;
      return info;
    });
  }

  // The order of these members matters: the context is built from the three above it and the box
  // from the context. Destruction runs in reverse, so the box goes while the context still exists.
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
  AboutBox box;
};

TEST_F(AboutBoxTest, ShowsTheReportAndTheFixedTexts) {
  box.showModeless();
  EXPECT_EQ(box.reportLines(), QStringList({QStringLiteral("Processor  =  AMD Ryzen 5 3600  x  12"),
                                            QStringLiteral("Operating System  =  Linux 6.1.0"),
                                            QStringLiteral("Physical Memory  =  16,384 Kb RAM"),
                                            QStringLiteral("Color Depth  =  256 colors")}));
  QStringList texts;
  // The labels are looked up by their text alone, so the test does not depend on their order or
  // object names.
  for (const QLabel* label : box.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Glyphwork 95")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Version 2.02")));
  EXPECT_TRUE(texts.contains(QStringLiteral("(32-bit Edition)")));
  EXPECT_EQ(box.dontShowCheckBox()->text(), QStringLiteral("Don't show this screen next time"));
  EXPECT_EQ(box.okButton()->text(), QStringLiteral("OK"));
  EXPECT_EQ(box.size(), QSize(394, 432));
  EXPECT_TRUE(box.animationRunning());
  // Pressed while the animation is still running: closing has to stop it as well as hide the box.
  box.okButton()->click();
  EXPECT_FALSE(box.isVisible());
  EXPECT_FALSE(box.animationRunning());
}

TEST_F(AboutBoxTest, CheckBoxStoresTheOppositeAndStartsUncheckedEachOpening) {
  std::vector<bool> changed;
  QObject::connect(&box, &AboutBox::openingScreenChanged, [&](bool on) { changed.push_back(on); });
  box.showModeless();
  // Checking the box means "don't show", hence the opposite value: "0" in the settings and false
  // in the shared values. Unchecking it below gives "-1" and true.
  box.dontShowCheckBox()->click();
  EXPECT_EQ(settings::read(settings::OpeningScreen), QStringLiteral("0"));
  EXPECT_FALSE(values.openingScreen);
  box.dontShowCheckBox()->click();
  EXPECT_EQ(settings::read(settings::OpeningScreen), QStringLiteral("-1"));
  EXPECT_TRUE(values.openingScreen);
  // Compared before the third click, which would add another entry to the list.
  EXPECT_EQ(changed, std::vector<bool>({false, true}));

  box.dontShowCheckBox()->click();  // checked now
  box.okButton()->click();
  box.showModeless();
  // The box was closed with the check mark set, so only the new opening can have cleared it.
  EXPECT_FALSE(box.dontShowCheckBox()->isChecked());
  box.okButton()->click();
}

TEST_F(AboutBoxTest, ModalOpeningReturnsWhenOkIsPressed) {
  // Queued before the modal call, which blocks here: its own event loop fires the timer, and
  // without that click the call would not return.
  QTimer::singleShot(0, &box, [this] { box.okButton()->click(); });
  box.showModal();
  EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBoxTest, AnimationPlaysItsCyclesOncePerWindow) {
  box.showModeless();
  // The animation has to end by itself here, as "OK" is pressed only afterwards.
  ASSERT_TRUE(waitFor([this] { return !box.animationRunning(); }, 5000));
  EXPECT_TRUE(box.animation().finished());
  EXPECT_TRUE(box.cornerPicture().isNull());  // ends blank
  box.okButton()->click();

  box.showModeless();  // a later opening keeps the finished animation
  ASSERT_TRUE(waitFor([this] { return !box.animationRunning(); }, 1000));
  EXPECT_TRUE(box.cornerPicture().isNull());
  box.okButton()->click();
}

}  // namespace
}  // namespace gw
