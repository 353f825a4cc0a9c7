/*
 * Turns the stored background colour into a QColor and back, and lets the user choose a new one.
 */
#include "viewers/BackgroundColor.h"

#include "settings/Settings.h"

namespace gw {

// 0xFF8000 gives red 0, green 128, blue 255. Bits above the low 24 are ignored.
QColor colorFromStored(quint32 value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 storedFromColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

bool mnuImgBackColor_Click(AppContext& context, const std::function<void(const QColor&)>& apply) {
  const std::optional<QColor> chosen = context.prompter.color(colorFromStored(context.values.imgBackColor));
  if (!chosen || !chosen->isValid()) return false;
  context.values.imgBackColor = storedFromColor(*chosen);
  // The colour is rebuilt from the stored number, so apply sees exactly what is kept, without any
  // alpha.
  if (apply) apply(colorFromStored(context.values.imgBackColor));
  settings::write(settings::ImgBackColor, qint64(context.values.imgBackColor));
  return true;
}

}  // namespace gw
