/*
 * Gives layout fields that are neither stored nor set their starting values, turning positions
 * from inches into printer dots.
 */
#include "print/PrintLayoutDefaults.h"

#include <cmath>

#include "print/LayoutField.h"
#include "settings/Settings.h"

namespace gw {

namespace {

// Inches, or a plain count for the last three.
double firstRunValue(LayoutField field) {
  switch (field) {
    case LayoutField::ImageLeft: return 0.5;
    case LayoutField::ImageTop: return 0.8;
    case LayoutField::CaptionLeft: return 0.0;
    case LayoutField::CaptionTop: return 0.37;
    case LayoutField::XSpacing: return 0.75;
    case LayoutField::YSpacing: return 0.55;
    case LayoutField::PrintScale: return 1;
    case LayoutField::ImagesPerLine: return 10;
    case LayoutField::LinesPerPage: break;
  }
  return 16;
}

}  // namespace

void fillUnsetLayout(PrintLayout& layout, int printerDotsPerInch) {
  const int dpi = printerDotsPerInch > 0 ? printerDotsPerInch : 300;
  bool anyUnset = false;
  for (LayoutField field : kLayoutFields) {
    // Both tests must hold, so a field stored as 0 keeps its 0.
    if (!settings::read(settingOf(field)).isEmpty() || valueOf(layout, field) != 0) continue;
    const double value = firstRunValue(field);
    // Positions are rounded to whole dots: 0.37 inch at 300 dpi gives 111.
    setValue(layout, field, isPositionField(field) ? qint32(std::lround(value * dpi)) : qint32(value));
    anyUnset = true;
  }
  // The caption is switched on only along with a filled field and while its own setting is
  // unstored.
  if (anyUnset && settings::read(settings::PrintIconCaption).isEmpty()) layout.printIconCaption = true;
}

}  // namespace gw
