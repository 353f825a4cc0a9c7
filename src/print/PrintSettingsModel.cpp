/*
 * Turns the text typed in a layout box into a number, puts it into the layout it holds by
 * reference and stores it under the box's settings key; text that is only half typed leaves both
 * alone.
 */
#include "print/PrintSettingsModel.h"

#include <cmath>
#include <optional>

#include "platform/Desktop.h"
#include "settings/Settings.h"

namespace gw {

namespace {

// A whole number of the signed 16-bit range, a typed fraction rounded
// halves to even; nullopt for anything else.
std::optional<qint16> wholeNumber(const QString& text) {
  bool ok = false;
  const double number = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  const double rounded = std::nearbyint(number);
  // Checked after rounding: 32767.4 passes as 32767, while 32767.6 becomes 32768, which the cast
  // could not hold, and is refused.
  if (rounded < -32768 || rounded > 32767) return std::nullopt;
  return qint16(rounded);
}

}  // namespace

LayoutEdit PrintSettingsModel::edit(LayoutField field, const QString& text) {
  const QString typed = text.trimmed();
  if (typed.isEmpty() || typed == QLatin1String("-") || typed == QLatin1String("+")) return LayoutEdit::Ignored;
  const std::optional<qint16> number = wholeNumber(typed);
  if (!number) {
    desktop_.beep();
    return LayoutEdit::Refused;
  }
  const bool position = isPositionField(field);
  const int floor = position ? 0 : 1;
  // A position may be 0, any other box needs at least 1: -5 puts 0 or 1 in force.
  if ((position && *number < 0) || (!position && *number <= 0)) {
    setValue(layout_, field, floor);
    desktop_.beep();
    return LayoutEdit::Floored;
  }
  setValue(layout_, field, *number);
  // A position is stored as typed: "2.5" puts 2 in force but stores "2.5".
  settings::write(settingOf(field), position ? text : QString::number(*number));
  return LayoutEdit::Applied;
}

void PrintSettingsModel::setCaption(bool on) {
  layout_.printIconCaption = on;
  settings::writeFlag(settings::PrintIconCaption, on);
}

}  // namespace gw
