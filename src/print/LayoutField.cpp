/*
 * Ties each entry box of the print settings to its stored setting, its label and its member of
 * PrintLayout. The four switches are parallel, so a field means the same thing in all of them and
 * a new one needs a case in each. A field without its own case would be read as lines per page,
 * yet setValue would ignore it.
 */
#include "print/LayoutField.h"

namespace gw {

// Defined by exclusion: a field added to the enum counts as a position, with a minimum of 0,
// unless it is named here.
bool isPositionField(LayoutField field) {
  return field != LayoutField::PrintScale && field != LayoutField::ImagesPerLine && field != LayoutField::LinesPerPage;
}

const settings::Setting& settingOf(LayoutField field) {
  switch (field) {
    case LayoutField::ImageLeft: return settings::ImageXOffset;
    case LayoutField::ImageTop: return settings::ImageYOffset;
    case LayoutField::CaptionLeft: return settings::CaptionXOffset;
    case LayoutField::CaptionTop: return settings::CaptionYOffset;
    case LayoutField::XSpacing: return settings::XSpacing;
    case LayoutField::YSpacing: return settings::YSpacing;
    case LayoutField::PrintScale: return settings::PrintScale;
    case LayoutField::ImagesPerLine: return settings::ImagesPerLine;
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case LayoutField::LinesPerPage: break;
  }
  return settings::LinesPerPage;
}

QString labelOf(LayoutField field) {
  switch (field) {
    case LayoutField::ImageLeft: return QStringLiteral("Image Left");
    case LayoutField::ImageTop: return QStringLiteral("Image Top");
    case LayoutField::CaptionLeft: return QStringLiteral("Caption Left");
    case LayoutField::CaptionTop: return QStringLiteral("Caption Top");
    case LayoutField::XSpacing: return QStringLiteral("X Spacing");
    case LayoutField::YSpacing: return QStringLiteral("Y Spacing");
    case LayoutField::PrintScale: return QStringLiteral("Print Scale");
    case LayoutField::ImagesPerLine: return QStringLiteral("Images per line");
    case LayoutField::LinesPerPage: break;
  }
  return QStringLiteral("Lines per page");
}

qint32 valueOf(const PrintLayout& layout, LayoutField field) {
  switch (field) {
    case LayoutField::ImageLeft: return layout.imageXOffset;
    case LayoutField::ImageTop: return layout.imageYOffset;
    case LayoutField::CaptionLeft: return layout.captionXOffset;
    case LayoutField::CaptionTop: return layout.captionYOffset;
    case LayoutField::XSpacing: return layout.xSpacing;
    case LayoutField::YSpacing: return layout.ySpacing;
    case LayoutField::PrintScale: return layout.printScale;
    case LayoutField::ImagesPerLine: return layout.imagesPerLine;
    case LayoutField::LinesPerPage: break;
  }
  return layout.linesPerPage;
}

// Stores the value as given, with no range check; the minimums are the caller's to keep.
void setValue(PrintLayout& layout, LayoutField field, qint32 value) {
  switch (field) {
    case LayoutField::ImageLeft: layout.imageXOffset = value; return;
    case LayoutField::ImageTop: layout.imageYOffset = value; return;
    case LayoutField::CaptionLeft: layout.captionXOffset = value; return;
    case LayoutField::CaptionTop: layout.captionYOffset = value; return;
    case LayoutField::XSpacing: layout.xSpacing = value; return;
    case LayoutField::YSpacing: layout.ySpacing = value; return;
    // The three counts are cast to 16 bits, so they must be at most 32767; the positions and
    // spacings take all 32.
    case LayoutField::PrintScale: layout.printScale = qint16(value); return;
    case LayoutField::ImagesPerLine: layout.imagesPerLine = qint16(value); return;
    case LayoutField::LinesPerPage: layout.linesPerPage = qint16(value); return;
  }
}

}  // namespace gw
