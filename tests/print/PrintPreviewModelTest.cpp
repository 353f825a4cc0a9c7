// The print preview's boxes: clamping, partners under a kept ratio, spin
// buttons, the drop on the page and what is stored.

#include <gtest/gtest.h>

#include "PrintFixtures.h"
#include "platform/Desktop.h"
#include "print/PrintPreviewModel.h"
#include "settings/Settings.h"

namespace gw {
namespace {

// The model is built on desktop, so desktop must stay declared above it. A test may write further
// settings before calling load, which is when the model takes them in.
class PreviewModelTest : public ::testing::Test {
 protected:
  // Writes the ratio and the step on each call, so neither depends on what a test stored earlier,
  // and does so before model.load reads them. The scale is 0.1 page pixels for one printer dot.
  void load(QSize image, bool keepRatio = false, const QString& increment = QStringLiteral("1")) {
    settings::write(settings::PreserveRatio, keepRatio ? QStringLiteral("1") : QStringLiteral("0"));
    settings::write(settings::SpinIncrement, increment);
    model.load(image, 0.1);
    changes = 0;
  }
  QString text(PreviewBox box) const { return model.text(box); }

  Desktop desktop;
  PrintPreviewModel model{desktop};
  int changes = 0;
};

TEST_F(PreviewModelTest, LoadTakesStoredPositionAndImageSize) {
  settings::write(settings::PrintLeft, QStringLiteral("150"));
  settings::write(settings::ColorOpt, QStringLiteral("1"));
  load({400, 200}, true, QStringLiteral("5"));
  EXPECT_EQ(text(PreviewBox::Left), QStringLiteral("150"));
  EXPECT_EQ(text(PreviewBox::Top), QString());  // never stored: empty
  EXPECT_EQ(text(PreviewBox::Width), QStringLiteral("400"));
  EXPECT_EQ(text(PreviewBox::Height), QStringLiteral("200"));
  EXPECT_EQ(text(PreviewBox::Increment), QStringLiteral("5"));
  EXPECT_TRUE(model.keepRatio());
  EXPECT_TRUE(model.dithered());
  // The empty Top counts as 0 in both rectangles. The preview rectangle is the print rectangle
  // times 0.1: left 150 becomes 15, width 400 becomes 40 and height 200 becomes 20.
  EXPECT_EQ(model.printRect(), QRectF(150, 0, 400, 200));
  EXPECT_EQ(model.previewRect(), QRectF(15, 0, 40, 20));
}

TEST_F(PreviewModelTest, PositionsNeverGoBelowZeroAndAreStored) {
  load({100, 100});
  struct Case {
    PreviewBox box;
    const char* typed;
    const char* shown;
    const settings::Setting* setting;
  };
  // The cases run one after another on the same loaded model, so Left ends at 12.5 and Top at 300.
  // The rectangle checked at the end of the test relies on these last two values.
  for (const Case& c : {Case{PreviewBox::Left, "-5", "0", &settings::PrintLeft},
                        Case{PreviewBox::Left, "12.5", "12.5", &settings::PrintLeft},
                        Case{PreviewBox::Top, "-0.5", "0", &settings::PrintTop},
                        Case{PreviewBox::Top, "300", "300", &settings::PrintTop}}) {
    model.setText(c.box, QString::fromLatin1(c.typed));
    EXPECT_EQ(text(c.box), QString::fromLatin1(c.shown)) << c.typed;
    // The store receives the floored text and not the typed one: "-5" is stored as "0".
    EXPECT_EQ(settings::read(*c.setting), QString::fromLatin1(c.shown)) << c.typed;
  }
  // Sizes are not stored.
  model.setText(PreviewBox::Width, QStringLiteral("50"));
  EXPECT_EQ(model.printRect(), QRectF(12.5, 300, 50, 100));
}

TEST_F(PreviewModelTest, KeptRatioSetsThePartnerInSinglePrecision) {
  struct Case {
    QSize image;
    PreviewBox typedIn;
    const char* typed;
    const char* partner;
  };
  // The ratio is width over height held as a float. For 640 by 480 that is about 1.33333337, so a
  // typed width of 320 is divided to 239.999992847443 and a typed height of 240 is multiplied to
  // 320.000009536743. For 400 by 200 it is exactly 2, and the partners come out whole.
  const Case cases[] = {
      {{400, 200}, PreviewBox::Width, "300", "150"},
      {{640, 480}, PreviewBox::Width, "320", "239.999992847443"},
      {{640, 480}, PreviewBox::Height, "240", "320.000009536743"},
      {{400, 200}, PreviewBox::Height, "7", "14"},
  };
  for (const Case& c : cases) {
    load(c.image, true);
    model.setText(c.typedIn, QString::fromLatin1(c.typed));
    const PreviewBox partner = c.typedIn == PreviewBox::Width ? PreviewBox::Height : PreviewBox::Width;
    EXPECT_EQ(text(partner), QString::fromLatin1(c.partner)) << c.typed;
    // The box typed in keeps what the user typed.
    EXPECT_EQ(text(c.typedIn), QString::fromLatin1(c.typed));
  }
  // Without the kept ratio the partner stays.
  load({400, 200}, false);
  model.setText(PreviewBox::Width, QStringLiteral("300"));
  EXPECT_EQ(text(PreviewBox::Height), QStringLiteral("200"));
}

TEST_F(PreviewModelTest, SpinButtons) {
  struct Case {
    PreviewBox box;
    bool up;
    const char* before;
    const char* increment;
    const char* after;
    int beeps;
  };
  // Positions and sizes treat the lower limit differently. Left at 3 less 5 would be -2 and
  // becomes 0 without a sound, while Width at 1 less 1 would be 0, so it keeps its 1 and beeps. A
  // Height already at 0 stays there silently.
  const Case cases[] = {
      {PreviewBox::Left, true, "10", "5", "15", 0},
      {PreviewBox::Left, false, "10", "5", "5", 0},
      {PreviewBox::Left, false, "3", "5", "0", 0},  // below 0 is put back to 0
      {PreviewBox::Top, false, "0", "5", "0", 0},
      {PreviewBox::Top, true, "", "5", "", 0},       // an empty Top stays empty
      {PreviewBox::Width, false, "1", "1", "1", 1},  // would fall below 1
      {PreviewBox::Width, false, "5", "1", "4", 0},
      {PreviewBox::Height, false, "0", "1", "0", 0},
      {PreviewBox::Height, true, "7", "3", "10", 0},
      {PreviewBox::Width, true, "7", "0", "7", 0},  // step 0 does nothing
      {PreviewBox::Left, true, "7", "-2", "5", 0},  // a negative step reverses
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " step " + c.increment);
    load({100, 100}, false, QString::fromLatin1(c.increment));
    model.setText(c.box, QString::fromLatin1(c.before));
    // The desktop is shared by all the cases and its counter keeps growing, so the beeps of one
    // case are the difference from this reading.
    const int beeps = desktop.beepCount();
    c.up ? model.spinUp(c.box) : model.spinDown(c.box);
    EXPECT_EQ(text(c.box), QString::fromLatin1(c.after));
    EXPECT_EQ(desktop.beepCount() - beeps, c.beeps);
  }
}

TEST_F(PreviewModelTest, SizeSpinsKeepTheRatio) {
  load({640, 480}, true, QStringLiteral("10"));
  // The spin changes its own box first and the partner follows: 640 plus 10 is 650, and 650
  // divided by the float ratio gives 487.499985471368. The next spin takes 10 from that unrounded
  // height, and the width is then worked out from the result.
  model.spinUp(PreviewBox::Width);
  EXPECT_EQ(text(PreviewBox::Width), QStringLiteral("650"));
  EXPECT_EQ(text(PreviewBox::Height), QStringLiteral("487.499985471368"));
  model.spinDown(PreviewBox::Height);
  EXPECT_EQ(text(PreviewBox::Height), QStringLiteral("477.499985471368"));
  EXPECT_EQ(text(PreviewBox::Width), QStringLiteral("636.666666269302"));
}

TEST_F(PreviewModelTest, IncrementIsStoredAsTypedAndEmptyKeepsTheStep) {
  load({100, 100}, false, QStringLiteral("4"));
  model.setText(PreviewBox::Increment, QStringLiteral("2.5"));
  // The text "2.5" is stored as it stands, while the step in use is the whole number 2. Emptying
  // the box touches neither, so the spin buttons still have a step to work with.
  EXPECT_EQ(model.increment(), 2);
  EXPECT_EQ(settings::read(settings::SpinIncrement), QStringLiteral("2.5"));
  model.setText(PreviewBox::Increment, QString());
  EXPECT_EQ(model.increment(), 2);
  EXPECT_EQ(settings::read(settings::SpinIncrement), QStringLiteral("2.5"));
}

TEST_F(PreviewModelTest, DropPlacesTheImageInDots) {
  load({100, 100});
  // A drop is given in page pixels and divided by the scale of 0.1, so 10 becomes 100 dots and
  // 20.5 becomes 205. It follows the same rules as typing: the result is stored, and a drop at -3
  // ends at 0.
  model.dropAt(QPointF(10, 20.5));
  EXPECT_EQ(text(PreviewBox::Left), QStringLiteral("100"));
  EXPECT_EQ(text(PreviewBox::Top), QStringLiteral("205"));
  EXPECT_EQ(settings::read(settings::PrintTop), QStringLiteral("205"));
  model.dropAt(QPointF(-3, 0));
  EXPECT_EQ(text(PreviewBox::Left), QStringLiteral("0"));
}

TEST_F(PreviewModelTest, OptionsStoreOneOrZeroOnlyWhenArmed) {
  // This has to come before the fixture's load, which itself writes the ratio setting and would
  // hide whether setKeepRatio had stored anything.
  model.setKeepRatio(true);  // not loaded yet: disarmed
  EXPECT_TRUE(settings::read(settings::PreserveRatio).isEmpty());
  load({100, 100});
  model.setKeepRatio(true);
  model.setDithered(true);
  EXPECT_EQ(settings::read(settings::PreserveRatio), QStringLiteral("1"));
  EXPECT_EQ(settings::read(settings::ColorOpt), QStringLiteral("1"));
  model.setDithered(false);
  EXPECT_EQ(settings::read(settings::ColorOpt), QStringLiteral("0"));
  // Turning the ratio on leaves the boxes as they are.
  EXPECT_EQ(text(PreviewBox::Width), QStringLiteral("100"));
}

}  // namespace
}  // namespace gw
