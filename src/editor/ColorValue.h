#pragma once
// Colours as the settings store them (red in the low byte, green in the
// second, blue in the third) and as QImage pixels (QRgb).

#include <QRgb>
#include <QtGlobal>

namespace gw::editor {

inline QRgb rgbFromColorValue(quint32 value) {
  return qRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline quint32 colorValueFromRgb(QRgb rgb) {
  return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

// Bitwise AND of the 24-bit colour values (the grid pattern over a cell).
inline QRgb andColors(QRgb a, QRgb b) { return 0xFF000000 | (a & b & 0xFFFFFF); }
// Bitwise XOR of the 24-bit colour values (an inverting icon pixel).
inline QRgb xorColors(QRgb a, QRgb b) { return 0xFF000000 | ((a ^ b) & 0xFFFFFF); }

}  // namespace gw::editor
