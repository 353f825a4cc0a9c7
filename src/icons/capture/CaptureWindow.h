#pragma once
// The screen capture overlay: a full-screen frameless window over a grab of
// the screen, with the pointer hidden, taking every key and mouse event
// (grabbing them where the window system allows it; a Wayland window gets
// them by covering the screen and having the focus). An
// inverted frame follows the pointer; the small "Screen Capture" panel shows
// the live preview. A left click or Enter takes the framed square, Esc
// gives up. The frame is drawn over the grab only, so it is never captured.

#include <QDialog>
#include <QImage>
#include <QRect>

#include "icons/capture/CaptureSession.h"

namespace gw {

class CapturePanel;

class CaptureWindow : public QDialog {
  Q_OBJECT
 public:
  // screenGeometry: where the grabbed screen lies on the desktop (logical
  // pixels, the grab's size). pointer: the pointer's desktop position, or
  // nullopt where the platform tells it only when the pointer enters the
  // window (Wayland): the first position seen then starts the frame.
  CaptureWindow(const QImage& screenGrab, const QRect& screenGeometry, std::optional<QPoint> pointer,
                bool& windowAtTopLeft, QWidget* parent = nullptr);

  // Valid after exec() returned Accepted.
  const QImage& capturedImage() const { return captured_; }

  const CaptureSession& session() const { return session_; }
  const CapturePanel& panel() const { return *panel_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void takeInput();
  // The window covers the screen: its own coordinates are the grab's.
  void followPointer(QPoint windowPosition);
  void frameMoved(const QRect& oldFrame);
  void placePanel();
  void finish(CaptureStep step);

  QImage grab_;
  QRect screenGeometry_;
  CaptureSession session_;
  CapturePanel* panel_ = nullptr;
  QImage captured_;
  bool finished_ = false;
  static constexpr int kGrabAttempts = 10;
  bool grabbing_ = false;
  int grabAttempts_ = 0;
};

}  // namespace gw
