/*
 * Prints lines of text one under another by keeping a position that marks the top of the text; all
 * measuring uses the metrics of the painter's own device, so advances and line heights come out in
 * the dots it draws in.
 */
#include "print/PrinterPen.h"

#include <QFontMetrics>
#include <QPainter>

namespace gw {

PrinterPen::PrinterPen(QPainter& painter, const QFont& font) : painter_(painter) {
  painter_.setFont(QFont(font, painter_.device()));
  painter_.setPen(Qt::black);
  lineHeight_ = QFontMetrics(painter_.font(), painter_.device()).height();
}

void PrinterPen::draw(const QString& text) {
  if (text.isEmpty()) return;
  const QFontMetrics metrics(painter_.font(), painter_.device());
  // drawText wants the baseline: top 100 with an ascent of 30 draws at 130.
  painter_.drawText(position_.x(), position_.y() + metrics.ascent(), text);
}

void PrinterPen::print(const QString& text) {
  draw(text);
  // The next line starts at x 0, not at the x last given to moveTo.
  position_ = QPoint(0, position_.y() + lineHeight_);
}

void PrinterPen::printOn(const QString& text) {
  draw(text);
  const QFontMetrics metrics(painter_.font(), painter_.device());
  position_.rx() += metrics.horizontalAdvance(text);
}

QString PrinterPen::fitted(const QString& text, int width) const {
  if (width <= 0) return text;
  return QFontMetrics(painter_.font(), painter_.device()).elidedText(text, Qt::ElideMiddle, width);
}

QFont sheetFont() {
  QFont font(QStringLiteral("Arial"));
  font.setItalic(true);
  font.setPointSizeF(8);
  return font;
}

}  // namespace gw
