#pragma once
// The gradient title bar shown at the top of the main window, the icon
// editor, the full picture viewer, the scanner window and the print preview.
// It draws the caption colour fading to black with the window's title over
// it, in the active colours while its window is the active one and in the
// inactive colours otherwise. Colours come from the application palette:
// caption = Highlight, caption text = HighlightedText, the Inactive group
// for an inactive window (the Disabled group when the palette's inactive
// highlight is the active one).
//
// The bar shows its window's title: it follows every change of the window
// title, and setTitle() changes the window title, so the system's own title
// (task list, minimised window) carries the same text at all times.
//
// Header-only on purpose: the windows that show it are in libraries that
// the application library links, so they cannot link code of src/app.

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "app/CaptionGradient.h"

namespace gw {

class CaptionBar : public QWidget {
 public:
  explicit CaptionBar(QWidget* parent = nullptr, const QString& title = QString()) : QWidget(parent) {
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(barHeight());
    setAttribute(Qt::WA_OpaquePaintEvent);
    watchWindow();
    if (!title.isEmpty()) setTitle(title);
  }

  // The title shown; also becomes the window's system title.
  QString title() const { return title_; }
  void setTitle(const QString& text) {
    title_ = text;
    if (watched_) watched_->setWindowTitle(text);
    update();
  }

  // Whether the bar paints in the active colours (its window is active).
  bool paintsActive() const { return isActiveWindow(); }

  QColor captionColor() const { return palette().color(colorGroup(), QPalette::Highlight); }
  QColor captionTextColor() const { return palette().color(colorGroup(), QPalette::HighlightedText); }

  QSize sizeHint() const override { return QSize(200, barHeight()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::NoPen);
    for (const CaptionStrip& strip : captionStrips(captionColor(), 0, width(), 0, height()))
      painter.fillRect(strip.area, strip.color);
    painter.setPen(captionTextColor());
    painter.drawText(QRect(kTextInset, kTextTop, width() - kTextInset, height() - kTextTop),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_);
  }

  bool event(QEvent* event) override {
    // A window passes its activation on to its children as these two
    // events; Qt repaints a child only when the palette's active and
    // inactive groups differ, and the bar's colours change either way.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
    return QWidget::event(event);
  }

  void changeEvent(QEvent* event) override {
    switch (event->type()) {
      case QEvent::ActivationChange:
      case QEvent::PaletteChange:
        update();
        break;
      case QEvent::FontChange:
        setFixedHeight(barHeight());
        break;
      case QEvent::ParentChange:
        watchWindow();
        break;
      default:
        break;
    }
    QWidget::changeEvent(event);
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == watched_ && event->type() == QEvent::WindowTitleChange && watched_->windowTitle() != title_) {
      title_ = watched_->windowTitle();
      update();
    }
    return QWidget::eventFilter(object, event);
  }

 private:
  static constexpr int kTextInset = 4;
  static constexpr int kTextTop = 3;

  int barHeight() const { return QFontMetrics(font()).height() + 2 * kTextTop; }
  // An inactive window's bar takes the palette's inactive caption colours.
  // Many palettes (Fusion's among them) give inactive windows the same
  // highlight as the active one, which would leave the bar unchanged; then
  // the disabled colours (a grey) mark the window as inactive.
  QPalette::ColorGroup colorGroup() const {
    if (paintsActive()) return QPalette::Active;
    const QPalette& colours = palette();
    return colours.color(QPalette::Inactive, QPalette::Highlight) != colours.color(QPalette::Active, QPalette::Highlight)
               ? QPalette::Inactive
               : QPalette::Disabled;
  }

  // Follows the title of the window the bar sits in (none while it has no
  // parent).
  void watchWindow() {
    QWidget* top = window() == this ? nullptr : window();
    if (top == watched_.data()) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = top;
    if (!watched_) return;
    watched_->installEventFilter(this);
    if (title_.isEmpty())
      title_ = watched_->windowTitle();
    else
      watched_->setWindowTitle(title_);
    update();
  }

  QString title_;
  QPointer<QWidget> watched_;
};

}  // namespace gw
