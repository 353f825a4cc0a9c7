/*
 * Keeps the palette colours, the two brush colours and the painting mode in memory and mirrors
 * each change to the settings, so load() has to run before stored values show. A click becomes a
 * box number that is remembered, with its button, in the shared values, and a later redefinition
 * works on that pair. In memory the colours are opaque QRgb values; they change to and from the
 * settings' byte order as they are read and written.
 */
#include "editor/BrushPalette.h"

#include <QPainter>

#include "editor/ColorValue.h"
#include "editor/GridGeometry.h"
#include "editor/NearestColor.h"
#include "settings/SettingValue.h"
#include "settings/Settings.h"
#include "settings/SharedValues.h"

namespace gw::editor {

namespace {

QRgb readColorSetting(const settings::Setting& setting) { return rgbFromColorValue(settings::readColor(setting)); }

}  // namespace

// Value-initialised boxes would be 0, a fully transparent QRgb, so they become opaque black until
// load() runs.
BrushPalette::BrushPalette(SharedValues& values) : values_(values) { boxes_.fill(kBlack); }

void BrushPalette::load() {
  transparent_ = settings::readFlag(settings::Transparent);
  left_ = readColorSetting(settings::LeftMouseColor);
  right_ = readColorSetting(settings::RightMouseColor);
  // Setting names count from 1 and the array from 0, here and in writeBoxes().
  for (int n = 1; n <= kPaletteBoxes; ++n) {
    const QString text = ReadSetting(settings::section::ColorPalette, settings::colorBoxName(n));
    boxes_[size_t(n - 1)] = rgbFromColorValue(settings::asColor(text));
  }
}

QRgb BrushPalette::brush(MouseButton button) const {
  switch (button) {
    case MouseButton::Left: return left_;
    case MouseButton::Right: return right_;
    default: return kBlack;
  }
}

// Boxes are numbered down each column. A point that rounds to (25, 45) gives column 25 / 20 + 1 =
// 2 and row 45 / 20 + 1 = 3, so box 16 * 2 + 3 - 17 = 18. A column or row below 1 still yields a
// number, which callers must range-check.
std::optional<int> BrushPalette::boxAt(double x, double y) {
  const int column = roundUnit(x) / kBoxPixels + 1;
  const int row = roundUnit(y) / kBoxPixels + 1;
  if (column > kPaletteColumns || row > kPaletteRows) return std::nullopt;
  return kPaletteRows * column + row - (kPaletteRows + 1);
}

bool BrushPalette::mouseDown(MouseButton button, double x, double y) {
  const std::optional<int> index = boxAt(x, y);
  if (!index) return false;
  values_.editorLastPaletteBox = qint16(*index);
  values_.editorLastPaletteButton = button;
  // A click left of or above the palette cannot happen from the widget; a
  // box number outside 0..47 only remembers the click.
  if (*index >= 0 && *index < kPaletteBoxes) {
    if (button == MouseButton::Left) left_ = box(*index);
    if (button == MouseButton::Right) right_ = box(*index);
  }
  writeBrushes();
  return true;
}

void BrushPalette::redefineLastBox(QRgb color) {
  color |= 0xFF000000;
  const int index = values_.editorLastPaletteBox;
  // mouseDown() may have remembered a number that belongs to no box; the brush still changes then.
  if (index >= 0 && index < kPaletteBoxes) boxes_[size_t(index)] = color;
  const MouseButton button = values_.editorLastPaletteButton;
  if (button == MouseButton::Left) left_ = color;
  if (button == MouseButton::Right) right_ = color;
  writeBrushes();
  writeBoxes();
}

void BrushPalette::setBrush(MouseButton button, QRgb color) {
  if (button == MouseButton::Left) left_ = color | 0xFF000000;
  if (button == MouseButton::Right) right_ = color | 0xFF000000;
  writeBrushes();
}

void BrushPalette::setTransparentMode(bool transparent) {
  transparent_ = transparent;
  settings::writeFlag(settings::Transparent, transparent);
}

Pens BrushPalette::pensFor(MouseButton button, int screenDepth) const {
  Pens pens;
  pens.grid = nearestDisplayColor(brush(button), screenDepth);
  // In an icon, a white mask with a black colour leaves the background showing through. The grid
  // pen keeps the brush colour in both modes.
  pens.color = transparent_ ? kBlack : pens.grid;
  pens.mask = transparent_ ? kWhite : kBlack;
  return pens;
}

QImage BrushPalette::picture() const {
  // A new QImage holds undefined pixels; the 48 boxes cover all 60 x 320 of them.
  QImage image(kPaletteColumns * kBoxPixels, kPaletteRows * kBoxPixels, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int b = 0; b < kPaletteBoxes; ++b) {
    const int column = b / kPaletteRows;
    const int row = b % kPaletteRows;
    painter.fillRect(column * kBoxPixels, row * kBoxPixels, kBoxPixels, kBoxPixels, QColor(box(b)));
  }
  painter.setPen(Qt::black);
  for (int row = 1; row < kPaletteRows; ++row) painter.drawLine(0, row * kBoxPixels, kBoxPixels, row * kBoxPixels);
  for (int column = 1; column < kPaletteColumns; ++column)
    painter.drawLine(column * kBoxPixels, 0, column * kBoxPixels, kPaletteRows * kBoxPixels);
  return image;
}

void BrushPalette::writeBrushes() const {
  settings::write(settings::LeftMouseColor, qint64(colorValueFromRgb(left_)));
  settings::write(settings::RightMouseColor, qint64(colorValueFromRgb(right_)));
}

void BrushPalette::writeBoxes() const {
  for (int n = 1; n <= kPaletteBoxes; ++n)
    WriteSetting(settings::section::ColorPalette, settings::colorBoxName(n),
                 QString::number(colorValueFromRgb(boxes_[size_t(n - 1)])));
}

}  // namespace gw::editor
