#pragma once
// The lenient reading of a stored text as a number: its leading decimal
// number ("12abc" -> 12, "-3.5x" -> -3.5); empty or non-numeric text is 0.

#include <QString>
#include <QtGlobal>

namespace gw::settings {

double leadingNumber(const QString& text);
// Rounded to the nearest integer, halves to the even neighbour, clamped to
// the 64-bit range.
qint64 leadingInteger(const QString& text);
inline bool asFlag(const QString& text) { return leadingNumber(text) != 0.0; }
// A colour: red in the low byte, green in the second, blue in the third.
quint32 asColor(const QString& text);

}  // namespace gw::settings
