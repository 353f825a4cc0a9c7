#include "widgets/CaptionBar.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include "widgets/CaptionGradient.h"
#include "widgets/WindowDecoration.h"

namespace gw {

CaptionBar::CaptionBar(QWidget* parent, const QString& title) : QWidget(parent) {
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(barHeight());
  setAttribute(Qt::WA_OpaquePaintEvent);
  watchWindow();
  if (!title.isEmpty()) setTitle(title);
}

void CaptionBar::setTitle(const QString& text) {
  title_ = text;
  if (watched_) watched_->setWindowTitle(text);
  update();
}

QColor CaptionBar::captionColor() const { return palette().color(colorGroup(), QPalette::Highlight); }
QColor CaptionBar::captionTextColor() const { return palette().color(colorGroup(), QPalette::HighlightedText); }

QSize CaptionBar::sizeHint() const { return QSize(200, barHeight()); }

void CaptionBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.setPen(Qt::NoPen);
  for (const CaptionStrip& strip : captionStrips(captionColor(), 0, width(), 0, height()))
    painter.fillRect(strip.area, strip.color);
  painter.setPen(captionTextColor());
  painter.drawText(QRect(kTextInset, kTextTop, buttonsLeft() - kTextInset, height() - kTextTop),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_);
}

bool CaptionBar::event(QEvent* event) {
  // A window passes its activation on to its children as these two
  // events; Qt repaints a child only when the palette's active and
  // inactive groups differ, and the bar's colours change either way.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
  return QWidget::event(event);
}

void CaptionBar::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::ActivationChange:
    case QEvent::PaletteChange: update(); break;
    case QEvent::FontChange: setFixedHeight(barHeight()); break;
    case QEvent::ParentChange: watchWindow(); break;
    default: break;
  }
  QWidget::changeEvent(event);
}

bool CaptionBar::eventFilter(QObject* object, QEvent* event) {
  if (object == watched_ && event->type() == QEvent::WindowTitleChange && watched_->windowTitle() != title_) {
    title_ = watched_->windowTitle();
    update();
  }
  return QWidget::eventFilter(object, event);
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  QWidget* top = window();
  if (event->button() != Qt::LeftButton || top == this) return QWidget::mousePressEvent(event);
  event->accept();
  // The window manager moves the window where it can; without one the bar
  // follows the pointer itself.
  if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove()) return;
  dragOffset_ = event->globalPosition().toPoint() - top->pos();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
  if (!dragOffset_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  window()->move(event->globalPosition().toPoint() - *dragOffset_);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  dragOffset_.reset();
  QWidget::mouseReleaseEvent(event);
}

void CaptionBar::resizeEvent(QResizeEvent* event) {
  placeButtons();
  QWidget::resizeEvent(event);
}

void CaptionBar::makeButtons(Qt::WindowFlags flags) {
  delete minimize_;
  delete close_;
  minimize_ = close_ = nullptr;
  const auto button = [this](QStyle::StandardPixmap face, const QString& name) {
    auto* made = new QToolButton(this);
    made->setObjectName(name);
    made->setIcon(style()->standardIcon(face, nullptr, made));
    made->setFocusPolicy(Qt::NoFocus);
    made->show();
    return made;
  };
  if (flags & Qt::WindowMinimizeButtonHint) {
    minimize_ = button(QStyle::SP_TitleBarMinButton, QStringLiteral("captionMinimize"));
    connect(minimize_, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
  }
  if (flags & Qt::WindowCloseButtonHint) {
    close_ = button(QStyle::SP_TitleBarCloseButton, QStringLiteral("captionClose"));
    connect(close_, &QToolButton::clicked, this, [this] { window()->close(); });
  }
  placeButtons();
}

// Square buttons at the right end, the close button last, as on the
// system's own title bars.
void CaptionBar::placeButtons() {
  const int side = std::max(height() - 4, 8);
  int right = width() - 2;
  for (QToolButton* button : {close_, minimize_}) {
    if (!button) continue;
    button->setGeometry(right - side, (height() - side) / 2, side, side);
    button->setIconSize(QSize(side - 4, side - 4));
    right -= side + 2;
  }
}

int CaptionBar::buttonsLeft() const {
  int left = width();
  for (const QToolButton* button : {minimize_, close_})
    if (button) left = std::min(left, button->x() - 2);
  return left;
}

int CaptionBar::barHeight() const { return QFontMetrics(font()).height() + 2 * kTextTop; }

// An inactive window's bar takes the palette's inactive caption colours.
// Many palettes (Fusion's among them) give inactive windows the same
// highlight as the active one, which would leave the bar unchanged; then
// the disabled colours (a grey) mark the window as inactive.
QPalette::ColorGroup CaptionBar::colorGroup() const {
  if (paintsActive()) return QPalette::Active;
  const QPalette& colours = palette();
  return colours.color(QPalette::Inactive, QPalette::Highlight) != colours.color(QPalette::Active, QPalette::Highlight)
             ? QPalette::Inactive
             : QPalette::Disabled;
}

// Follows the title of the window the bar sits in (none while it has no
// parent).
void CaptionBar::watchWindow() {
  QWidget* top = window() == this ? nullptr : window();
  if (top == watched_.data()) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = top;
  delete decoration_;
  decoration_ = nullptr;
  makeButtons(watched_ ? watched_->windowFlags() : Qt::WindowFlags());
  if (!watched_) return;
  watched_->installEventFilter(this);
  decoration_ = new WindowDecoration(*watched_, *this);
  if (title_.isEmpty())
    title_ = watched_->windowTitle();
  else
    watched_->setWindowTitle(title_);
  update();
}

}  // namespace gw
