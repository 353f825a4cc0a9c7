#pragma once
// Text output with a print position, on a painter that draws on the
// printer: a text is printed with its top at the current position; a text
// with a line end moves the position to the left edge of the next line.

#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;

namespace gw {

class PrinterPen {
 public:
  // The painter must be active; the font is resolved for its device.
  PrinterPen(QPainter& painter, const QFont& font);

  QPoint position() const { return position_; }
  void moveTo(QPoint position) { position_ = position; }
  int lineHeight() const { return lineHeight_; }

  void print(const QString& text);    // with a line end
  void printOn(const QString& text);  // without: the position follows the text
  // The text shortened in its middle to at most width dots (0: as it is).
  QString fitted(const QString& text, int width) const;

 private:
  void draw(const QString& text);

  QPainter& painter_;
  QPoint position_;
  int lineHeight_ = 0;
};

// Arial, italic, 8 points: the sheet's text.
QFont sheetFont();

}  // namespace gw
