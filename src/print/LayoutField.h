#pragma once
// The nine entry boxes of the thumbnails print settings and what each
// edits: six positions and spacings (0 or more) and three counts (1 or more).

#include <array>

#include "settings/SettingsCatalogue.h"
#include "settings/SharedValues.h"

namespace gw {

enum class LayoutField {
  ImageLeft,
  ImageTop,
  CaptionLeft,
  CaptionTop,
  XSpacing,
  YSpacing,
  PrintScale,
  ImagesPerLine,
  LinesPerPage
};

inline constexpr std::array<LayoutField, 9> kLayoutFields{
    LayoutField::ImageLeft,  LayoutField::ImageTop,      LayoutField::CaptionLeft,
    LayoutField::CaptionTop, LayoutField::XSpacing,      LayoutField::YSpacing,
    LayoutField::PrintScale, LayoutField::ImagesPerLine, LayoutField::LinesPerPage};

// Positions and spacings; the others are counts.
bool isPositionField(LayoutField field);
const settings::Setting& settingOf(LayoutField field);
QString labelOf(LayoutField field);
qint32 valueOf(const PrintLayout& layout, LayoutField field);
void setValue(PrintLayout& layout, LayoutField field, qint32 value);

}  // namespace gw
