/*
 * A raised panel around a child QLabel, which reports a left click or an activation key through
 * the same clicked signal.
 */
#include "album/PageLabel.h"

#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "widgets/KeyboardFocus.h"

namespace gw {

PageLabel::PageLabel(QWidget* parent) : QFrame(parent), label_(new QLabel(this)) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(label_);
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(9.75);
  font.setBold(true);
  label_->setFont(font);
  label_->setAlignment(Qt::AlignCenter);
  // Lets presses on the text go through the child to this frame, which handles them.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Reached by Tab only: a click keeps the keyboard where it was.
  setFocusPolicy(Qt::TabFocus);
}

void PageLabel::setText(const QString& text) { label_->setText(text); }
QString PageLabel::text() const { return label_->text(); }

void PageLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) emit clicked();
  // Accepted for every button, so that a press does not travel on to the parent widget.
  event->accept();
}

void PageLabel::keyPressEvent(QKeyEvent* event) {
  if (!isActivationKey(*event)) {
    // Other keys go to the base class, which leaves them for the parent.
    QFrame::keyPressEvent(event);
    return;
  }
  if (isEnabled()) emit clicked();
  event->accept();
}

void PageLabel::paintEvent(QPaintEvent* event) {
  // The panel is painted first, so that the focus frame lies on top of it.
  QFrame::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  paintFocusFrame(painter, *this, rect().adjusted(2, 2, -2, -2));
}

}  // namespace gw
