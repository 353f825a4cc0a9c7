// Where a window opens from its stored place: exactly there while a screen
// shows the start of its title bar, otherwise pulled onto the nearest
// screen; and the place kept in twips.

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "settings/WindowPosition.h"

namespace gw::settings {
namespace {

const QRect kMain(0, 0, 1280, 1024);
const QRect kRight(1280, 0, 1920, 1080);
constexpr QSize kAlbum(515, 465);
constexpr int kTitle = 20;

struct PlaceCase {
  const char* name;
  QPoint stored;
  QSize frame;
  QList<QRect> screens;
  QPoint expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class ReachablePosition : public testing::TestWithParam<PlaceCase> {};

TEST_P(ReachablePosition, OpensWhereAScreenShowsTheTitleBar) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(reachableWindowPosition(c.stored, c.frame, kTitle, c.screens), c.expected);
}

const PlaceCase kPlaceCases[] = {
    {"OnTheScreen", {100, 50}, kAlbum, {kMain}, {100, 50}},
    {"TouchingTheBottomRightCorner", {765, 559}, kAlbum, {kMain}, {765, 559}},
    {"PartlyOffTheBottomWithItsTitleShown", {300, 1000}, kAlbum, {kMain}, {300, 1000}},
    {"OnePixelAboveAndLeftOfTheScreen", {-1, -20}, kAlbum, {kMain}, {0, 0}},
    {"TitleUnderTheTopEdge", {100, -5}, kAlbum, {kMain}, {100, 0}},
    {"TitleStartOffTheRightEdge", {1250, 300}, kAlbum, {kMain}, {765, 300}},
    {"FarOffAboveAndRight", {66666666, -66666666}, kAlbum, {kMain}, {765, 0}},
    {"LargerThanTheScreenWhereTheTitleShows", {300, 200}, {3840, 2199}, {kMain}, {300, 200}},
    {"LargerThanTheScreenAndOffItsLeft", {-500, 10}, {3840, 2199}, {kMain}, {0, 0}},
    {"OnTheSecondScreen", {1500, 500}, kAlbum, {kMain, kRight}, {1500, 500}},
    {"OffTheSecondScreenGoesBackOntoIt", {3500, 500}, kAlbum, {kMain, kRight}, {2685, 500}},
    {"TheSecondScreenIsGone", {1500, 500}, kAlbum, {kMain}, {765, 500}},
    {"AcrossTwoScreensWithTheTitleOnOne", {1000, 100}, kAlbum, {kMain, kRight}, {1000, 100}},
    {"TitleStartAcrossTheBoundaryOfTwoScreens", {1230, 100}, kAlbum, {kMain, kRight}, {1230, 100}},
    {"TitleStartPartlyBelowTheShorterScreen", {1230, 1010}, kAlbum, {kMain, kRight}, {1280, 615}},
    {"NoScreenKnown", {-4000, -4000}, kAlbum, {}, {-4000, -4000}},
};

INSTANTIATE_TEST_SUITE_P(Places, ReachablePosition, testing::ValuesIn(kPlaceCases),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// A window resized where it stands (moved there by the user) stays while
// any of its title bar shows; a resize that takes it all off the screens
// brings it back.
TEST(ResizedPosition, StaysWhileAnyOfTheTitleBarShows) {
  const PlaceCase cases[] = {
      {"OnTheScreen", {100, 50}, kAlbum, {kMain}, {100, 50}},
      {"TitleStartOffTheLeftEdge", {-300, 50}, kAlbum, {kMain}, {-300, 50}},
      {"MostlyOffTheBottom", {300, 1010}, kAlbum, {kMain}, {300, 1010}},
      {"TitlePartlyAboveTheTop", {100, -10}, kAlbum, {kMain}, {100, -10}},
      {"GrownLargerThanTheScreen", {600, 400}, {3840, 2160}, {kMain}, {600, 400}},
      {"OnTheSecondScreen", {3000, 500}, kAlbum, {kMain, kRight}, {3000, 500}},
      {"ShrunkWhollyOffTheLeftEdge", {-300, 50}, {16, 60}, {kMain}, {0, 50}},
      {"TitleWhollyAboveTheTop", {100, -30}, kAlbum, {kMain}, {100, 0}},
      {"TheScreenItStoodOnIsGone", {3000, 500}, kAlbum, {kMain}, {765, 500}},
      {"NoScreenKnown", {-4000, -4000}, kAlbum, {}, {-4000, -4000}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(resizedWindowPosition(c.stored, c.frame, kTitle, c.screens), c.expected);
  }
}

TEST(WindowPosition, IsStoredInTwipsAndReadBackInPixels) {
  writeWindowPosition(section::FullView, QPoint(-3, 648));
  EXPECT_EQ(read(FullViewLeft), QStringLiteral("-45"));
  EXPECT_EQ(read(FullViewTop), QStringLiteral("9720"));
  EXPECT_EQ(readWindowPosition(section::FullView), QPoint(-3, 648));
  // Twips between pixels round to the nearest pixel.
  write(FullViewLeft, QStringLiteral("22"));
  EXPECT_EQ(readWindowPosition(section::FullView).x(), 1);
}

}  // namespace
}  // namespace gw::settings
