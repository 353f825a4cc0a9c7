/*
 * Paints the small window of the capture overlay at fixed pixel positions: a dark blue ground, a
 * bevelled plate with the preview in it, and a two-column key legend. The preview is handed in
 * through setPreview, kept, and drawn at the next paint event. The widget works out nothing about
 * the screen itself.
 */
#include "icons/capture/CapturePanel.h"

#include <QPainter>

#include "icons/capture/CaptureSession.h"

namespace gw {

namespace {

const QColor kBackground(0, 0, 128);
const QColor kKeyColor(192, 0, 0);
const QColor kMeaningColor(0, 255, 0);

struct LegendLine {
  int x;
  const char16_t* key;
  const char16_t* meaning;
};

// Rows 15 pixels apart from y 10: the key at its x, the meaning at x 155.
constexpr LegendLine kLegend[] = {
    {138, u"\u2190", u"Move left"},
    {138, u"\u2192", u"Move right"},
    {138, u"\u2191", u"Move up"},
    {138, u"\u2193", u"Move down"},
    {90, u"Page Down", u"Decrease box size"},
    {104, u"Page Up", u"Increase box size"},
    {117, u"Home", u"Move this window"},
    {127, u"Esc", u"Abort capturing"},
    {120, u"Enter", u"Capture this image"},
};

}  // namespace

CapturePanel::CapturePanel(QWidget* parent) : QWidget(parent) {
  setFixedSize(kWidth, kHeight);
  // Mouse events go through to the overlay beneath, so the frame keeps following the pointer while
  // it is over this panel.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Qt does not erase the background first, so paintEvent has to cover the whole widget, which its
  // first fillRect does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CapturePanel::setPreview(const QImage& preview) {
  preview_ = preview;
  // Only the preview square is repainted, since the plate and the legend do not change.
  update(QRect(kPreviewLeft, kPreviewTop, CaptureSession::kPreviewSize, CaptureSession::kPreviewSize));
}

void CapturePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);

  // The decorative frame behind the preview: a raised grey plate with a
  // sunken well.
  const int size = CaptureSession::kPreviewSize;
  // Ten pixels of margin on each side of the 32 pixel preview give a 52 x 52 plate at (19, 49).
  // Light top and left edges with dark bottom and right ones make it look raised; the well below
  // swaps the two to look sunken.
  const QRect plate(kPreviewLeft - 10, kPreviewTop - 10, size + 20, size + 20);
  painter.fillRect(plate, QColor(192, 192, 192));
  painter.setPen(Qt::white);
  painter.drawLine(plate.topLeft(), plate.topRight());
  painter.drawLine(plate.topLeft(), plate.bottomLeft());
  painter.setPen(QColor(64, 64, 64));
  painter.drawLine(plate.bottomLeft(), plate.bottomRight());
  painter.drawLine(plate.topRight(), plate.bottomRight());
  const QRect well(kPreviewLeft - 1, kPreviewTop - 1, size + 2, size + 2);
  painter.setPen(QColor(64, 64, 64));
  painter.drawLine(well.topLeft(), well.topRight());
  painter.drawLine(well.topLeft(), well.bottomLeft());
  painter.setPen(Qt::white);
  painter.drawLine(well.bottomLeft(), well.bottomRight());
  painter.drawLine(well.topRight(), well.bottomRight());
  if (!preview_.isNull()) painter.drawImage(QRect(kPreviewLeft, kPreviewTop, size, size), preview_);

  QFont font = painter.font();
  font.setPointSize(8);
  painter.setFont(font);
  // drawText places text by its baseline, so the ascent is added to each row's top. The nine rows
  // start at y 10 and the last one at y 130.
  const int ascent = painter.fontMetrics().ascent();
  int y = 10;
  for (const LegendLine& line : kLegend) {
    painter.setPen(kKeyColor);
    painter.drawText(line.x, y + ascent, QString::fromUtf16(line.key));
    painter.setPen(kMeaningColor);
    painter.drawText(155, y + ascent, QString::fromUtf16(line.meaning));
    y += 15;
  }
}

}  // namespace gw
