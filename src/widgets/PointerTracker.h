#pragma once
// Which of the program's own widgets the pointer is over, from the enter
// and leave events the window system sends them. Unlike asking for the
// widget at QCursor::pos(), this also knows when the pointer has left every
// window of the program: a Wayland client is told nothing about the pointer
// outside its own surfaces, and QCursor::pos() keeps the last place inside.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace gw {

class PointerTracker : public QObject {
  Q_OBJECT
 public:
  // Watches every widget of the application while it lives.
  explicit PointerTracker(QObject* parent = nullptr);
  ~PointerTracker() override;

  // The application's one tracker, made on first use; the application owns
  // it (every window that follows the pointer shares it).
  static PointerTracker& ofApplication();

  // The innermost widget the pointer is in; null off the program's windows.
  QWidget* widgetUnderPointer() const { return under_.data(); }

  // What an enter or a leave of widget means for the widget under the pointer.
  void entered(QWidget* widget);
  void left(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> under_;
};

}  // namespace gw
