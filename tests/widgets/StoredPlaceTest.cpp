// A window's stored place: written as its frame's top-left where the
// platform gives global positions and kept as it is where it gives none;
// a window placed there stands there, also after it was hidden and shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include "settings/Settings.h"
#include "widgets/StoredPlace.h"
#include "widgets/WindowPlacement.h"

namespace gw {
namespace {

const QLatin1String kSection("Trash Can");

struct PlatformCase {
  const char* name;
  bool positionsKnown;
  QString expectedLeft;
  QString expectedTop;
};

void PrintTo(const PlatformCase& c, std::ostream* out) { *out << c.name; }

class StoredPlaceOnPlatform : public testing::TestWithParam<PlatformCase> {};

TEST_P(StoredPlaceOnPlatform, ClosingWritesThePlaceOnlyWhereThePlatformKnowsIt) {
  const PlatformCase& c = GetParam();
  settings::write({kSection, settings::Left}, QStringLiteral("67500"));
  settings::write({kSection, settings::Top}, QStringLiteral("45000"));
  settings::write({kSection, QLatin1String("Other")}, QStringLiteral("kept"));

  const StoredPlace place(kSection, [&] { return c.positionsKnown; });
  place.write(QPoint(0, 0));

  EXPECT_EQ(settings::read({kSection, settings::Left}), c.expectedLeft);
  EXPECT_EQ(settings::read({kSection, settings::Top}), c.expectedTop);
  EXPECT_EQ(settings::read({kSection, QLatin1String("Other")}), QStringLiteral("kept"));
  EXPECT_EQ(place.read(), c.positionsKnown ? QPoint(0, 0) : QPoint(4500, 3000));
}

const PlatformCase kPlatformCases[] = {
    {"X11", true, QStringLiteral("0"), QStringLiteral("0")},
    {"Wayland", false, QStringLiteral("67500"), QStringLiteral("45000")},
};

INSTANTIATE_TEST_SUITE_P(Platforms, StoredPlaceOnPlatform, testing::ValuesIn(kPlatformCases),
                         [](const testing::TestParamInfo<PlatformCase>& info) { return std::string(info.param.name); });

// The frame as the platform reports it (the offscreen platform draws one).
QPoint reportedFrame(const QWidget& window) { return window.frameGeometry().topLeft(); }

void waitUntilSettled(const QWidget& window, QPoint place) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 3000 && reportedFrame(window) != place) QApplication::processEvents();
}

TEST(WindowPlacement, AWindowStandsAtItsPlaceFromBeforeItShowsToAfterItWasShownAgain) {
  QDialog window;
  window.resize(200, 100);
  placeWindow(window, QPoint(120, 80));
  // Not shown yet: the place given is where it stands.
  EXPECT_EQ(windowFramePosition(window), QPoint(120, 80));
  window.show();
  waitUntilSettled(window, QPoint(120, 80));
  EXPECT_EQ(reportedFrame(window), QPoint(120, 80));
  EXPECT_EQ(windowFramePosition(window), QPoint(120, 80));

  window.move(300, 200);
  waitUntilSettled(window, QPoint(300, 200));
  EXPECT_EQ(windowFramePosition(window), QPoint(300, 200));
  window.hide();
  EXPECT_EQ(windowFramePosition(window), QPoint(300, 200));
  window.show();
  waitUntilSettled(window, QPoint(300, 200));
  EXPECT_EQ(reportedFrame(window), QPoint(300, 200));
  EXPECT_EQ(windowFramePosition(window), QPoint(300, 200));
}

TEST(WindowPlacement, APlaceNoScreenShowsIsPulledOntoTheScreen) {
  QDialog window;
  window.resize(200, 100);
  placeWindow(window, QPoint(-5000, -24));
  const QPoint place = windowFramePosition(window);
  EXPECT_GE(place.x(), 0);
  EXPECT_GE(place.y(), 0);
}

}  // namespace
}  // namespace gw
