#include "album/PageLabel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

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
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageLabel::setText(const QString& text) { label_->setText(text); }
QString PageLabel::text() const { return label_->text(); }

void PageLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) emit clicked();
  event->accept();
}

}  // namespace gw
