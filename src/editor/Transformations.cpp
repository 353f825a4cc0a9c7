/*
 * Turns, mirrors and shifts the colour and mask planes by the same operation, so the two stay
 * aligned, then has the document rebuild its icon from them. Flips and rotations hand their
 * operation to one shared helper, while shifts copy pixels directly. Reading a typed angle is
 * separate and touches no document.
 */
#include "editor/Transformations.h"

#include <cmath>
#include <functional>

#include "imaging/ImagingComponent.h"
#include "settings/SettingValue.h"

namespace gw::editor {

namespace {

// 327 degrees is passed as 32700, under the signed 16-bit maximum of 32767; 328 would be 32800.
constexpr int kLargestAngle = 327;  // degrees x 100 must fit 16 bits
constexpr quint32 kWhiteValue = 0xFFFFFF;

void transformPlanes(EditorDocument& document, const std::function<void(ImagingComponent&)>& operation) {
  document.extractPlanes();
  IconPlanes& planes = document.planes();
  for (QImage* plane : {&planes.color, &planes.mask}) {
    ImagingComponent component;
    component.fromImage(*plane);
    operation(component);
    QImage result = component.toImage().convertToFormat(QImage::Format_RGB32);
    // The result may differ in size from the icon, so the copy stops at whichever edge comes first
    // and white remains where a smaller result has no pixels.
    QImage kept(kIconSide, kIconSide, QImage::Format_RGB32);
    kept.fill(0xFFFFFFFF);
    for (int y = 0; y < kIconSide && y < result.height(); ++y)
      for (int x = 0; x < kIconSide && x < result.width(); ++x) kept.setPixel(x, y, result.pixel(x, y));
    *plane = kept;
  }
  document.updateIcon();
}

}  // namespace

void flipHorizontal(EditorDocument& document) {
  transformPlanes(document, [](ImagingComponent& component) { component.mirror(); });
}

void flipVertical(EditorDocument& document) {
  transformPlanes(document, [](ImagingComponent& component) { component.flip(); });
}

void rotateImage(EditorDocument& document, int degrees) {
  transformPlanes(document, [degrees](ImagingComponent& component) { component.rotate(degrees * 100, kWhiteValue); });
}

void shiftImage(EditorDocument& document, ShiftDirection direction) {
  QPoint from;  // scratch pixel (x, y) takes plane pixel (x, y) + from
  switch (direction) {
    case ShiftDirection::Left: from = {1, 0}; break;
    case ShiftDirection::Right: from = {-1, 0}; break;
    case ShiftDirection::Up: from = {0, 1}; break;
    case ShiftDirection::Down: from = {0, -1}; break;
  }
  // The scratch planes start at the window colour, so the line that opens
  // up is at the window colour in both planes: pixels that invert what lies
  // under the icon.
  IconPlanes& planes = document.planes();
  for (QImage* plane : {&planes.color, &planes.mask}) {
    QImage scratch(kIconSide, kIconSide, QImage::Format_RGB32);
    scratch.fill(document.windowColor());
    // Reading from the plane while writing to scratch keeps moved pixels from being read twice.
    // For Left, column 0 takes column 1, and the last column has no source, so it keeps the fill.
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x)
        if (IconPlanes::inside(x + from.x(), y + from.y()))
          scratch.setPixel(x, y, plane->pixel(x + from.x(), y + from.y()));
    *plane = scratch;
  }
  document.updateIcon();
}

std::optional<int> rotationAngleOf(const QString& answer) {
  if (answer.isEmpty()) return std::nullopt;
  double angle = std::nearbyint(settings::leadingNumber(answer));
  // An infinite number would make fmod give NaN, whose conversion to int is undefined, so it
  // counts as no turn.
  if (!std::isfinite(angle)) angle = 0;
  if (std::abs(angle) > kLargestAngle) angle = std::fmod(angle, 360.0);
  return int(angle);
}

}  // namespace gw::editor
