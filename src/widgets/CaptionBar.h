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

#include <QPointer>
#include <QWidget>

namespace gw {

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

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  static constexpr int kTextInset = 4;
  static constexpr int kTextTop = 3;

  int barHeight() const;
  QPalette::ColorGroup colorGroup() const;
  void watchWindow();

  QString title_;
  QPointer<QWidget> watched_;
};

}  // namespace gw
