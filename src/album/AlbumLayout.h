#pragma once
// Where the album's parts sit in the main window's client area, in twips
// (15 twips = 1 pixel) as the window is laid out, and in pixels.

#include <QPoint>
#include <QRect>
#include <array>

#include "album/PageState.h"
#include "platform/Twips.h"

namespace gw::albumlayout {

constexpr int px(int twips) { return twips / kTwipsPerPixel; }

inline constexpr int kClientWidthTwips = 7725;
inline constexpr int kClientHeightTwips = 6390;
// The toolbar's strip across the top, kept free for the toolbar row.
inline constexpr int kToolbarStripHeight = 55;

inline constexpr std::array<int, 5> kLeftPageColumns{360, 975, 1575, 2175, 2775};
inline constexpr std::array<int, 5> kRightPageColumns{4275, 4875, 5475, 6075, 6675};
inline constexpr std::array<int, 6> kRows{1050, 1725, 2400, 3075, 3750, 4425};
inline constexpr int kFirstSlotLeft = 375;  // slot 0 sits a little to the right
inline constexpr int kSlotSizeTwips = 540;

// Left and top edge of a slot in twips.
constexpr QPoint slotTwips(int slot) {
  const int page = slot / kSlotsPerPage;
  const int row = (slot % kSlotsPerPage) / 5;
  const int column = slot % 5;
  const int left = slot == 0 ? kFirstSlotLeft : (page == 0 ? kLeftPageColumns : kRightPageColumns)[size_t(column)];
  return {left, kRows[size_t(row)]};
}
constexpr QPoint slotPixels(int slot) {
  const QPoint twips = slotTwips(slot);
  return {px(twips.x()), px(twips.y())};
}

inline constexpr QRect kBookTwips{120, 840, 7485, 4785};
inline constexpr QPoint kLeftPagePanelTwips{1575, 5100};
inline constexpr QPoint kRightPagePanelTwips{5475, 5100};
inline constexpr QPoint kStopButtonTwips{3600, 5955};

}  // namespace gw::albumlayout
