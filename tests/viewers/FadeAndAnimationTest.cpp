// The about box's gradient bands and its corner animation.

#include <gtest/gtest.h>

#include "viewers/about/AboutAnimation.h"
#include "viewers/about/FadeBands.h"

namespace gw {
namespace {

// The division drops its remainder: 400 / 63 gives 6, so the following bands are 7 high.
TEST(FadeBands, FirstBandIsHeightOver63AndTheRestOnePixelTaller) {
  const std::vector<FadeBand> bands = fadeBands(394, 400);
  ASSERT_EQ(bands.size(), 64u);
  EXPECT_EQ(bands[0].area, QRect(0, 0, 394, 6));
  // The last band is left out because it is taller. QRect's bottom() is the last row inside the
  // rectangle, so the next band starts one below it, without gap or overlap.
  for (size_t i = 1; i < 63; ++i) {
    EXPECT_EQ(bands[i].area.height(), 7) << i;
    EXPECT_EQ(bands[i].area.top(), bands[i - 1].area.bottom() + 1) << i;
  }
  // Blue from 255 down by 4 to 7, then black.
  EXPECT_EQ(bands[0].color, QColor(0, 0, 255));
  EXPECT_EQ(bands[1].color, QColor(0, 0, 251));
  // 62 steps of 4 below 255: 255 - 248 = 7.
  EXPECT_EQ(bands[62].color, QColor(0, 0, 7));
  EXPECT_EQ(bands[63].color, QColor(Qt::black));
  // The first band's 6 rows and 62 bands of 7 put the black band at row 440, where it is 70 high.
  EXPECT_EQ(bands[63].area.top(), 6 + 62 * 7);
  EXPECT_EQ(bands[63].area.height(), 7 + 63);
  // The gradient passes the bottom edge before its last bands.
  EXPECT_GT(bands[62].area.top(), 400);
}

TEST(AboutAnimation, ThreeCyclesOfFiveFramesAndABlankThenStops) {
  AboutAnimation animation;
  // The frame number starts again at 0 in each cycle, and the blank takes a tick of its own after
  // the last frame.
  for (int cycle = 0; cycle < kAnimationCycles; ++cycle) {
    for (int frame = 0; frame < kAnimationFrames; ++frame) {
      const AboutAnimation::Tick tick = animation.tick();
      EXPECT_EQ(tick.step, AboutAnimation::Step::ShowFrame);
      EXPECT_EQ(tick.frame, frame);
    }
    EXPECT_EQ(animation.tick().step, AboutAnimation::Step::Blank);
    // The cycle counts as completed with its blank tick.
    EXPECT_EQ(animation.completedCycles(), cycle + 1);
  }
  EXPECT_TRUE(animation.finished());
  EXPECT_EQ(animation.tick().step, AboutAnimation::Step::Stop);
  // Asked again after the end, it keeps answering Stop and does not start over.
  EXPECT_EQ(animation.tick().step, AboutAnimation::Step::Stop);
}

}  // namespace
}  // namespace gw
