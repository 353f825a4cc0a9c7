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
// The bar is its window's one title bar: the window asks for no decoration
// of the window manager's (see WindowDecoration), a drag on the bar moves
// the window (the window manager's own move where there is one, so it works
// on X11 and Wayland alike), and the bar carries a minimise and a close
// button where the window's flags ask for them. Window flags are read when
// the bar joins its window: a window sets them before it creates its bar.

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>

class QToolButton;

namespace gw {

class WindowDecoration;

class CaptionBar : public QWidget {
 public:
  explicit CaptionBar(QWidget* parent = nullptr, const QString& title = QString());

  // The title shown; also becomes the window's system title.
  QString title() const { return title_; }
  void setTitle(const QString& text);

  // Whether the bar paints in the active colours (its window is active).
  bool paintsActive() const { return isActiveWindow(); }

  QColor captionColor() const;
  QColor captionTextColor() const;

  QSize sizeHint() const override;

  // The caption's buttons, null where the window has none.
  QToolButton* minimizeButton() const { return minimize_; }
  QToolButton* closeButton() const { return close_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static constexpr int kTextInset = 4;
  static constexpr int kTextTop = 3;

  int barHeight() const;
  QPalette::ColorGroup colorGroup() const;
  void watchWindow();
  void makeButtons(Qt::WindowFlags flags);
  void placeButtons();
  int buttonsLeft() const;

  QString title_;
  QPointer<QWidget> watched_;
  WindowDecoration* decoration_ = nullptr;
  QToolButton* minimize_ = nullptr;
  QToolButton* close_ = nullptr;
  // Where the pointer took hold of the window, while the bar itself moves
  // it (no window manager to do it).
  std::optional<QPoint> dragOffset_;
};

}  // namespace gw
