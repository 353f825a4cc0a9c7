#pragma once
// The full picture viewer: one image file at its full pixel size, in a
// window sized to fit it, titled with the file name, size, colour depth
// and file length. The window remembers its place on the screen.

#include <QImage>
#include <QWidget>

#include "settings/AppContext.h"

class QLabel;
class QMenuBar;
class QVBoxLayout;

namespace gw {

class FullPictureViewer : public QWidget {
  Q_OBJECT
 public:
  FullPictureViewer(AppContext& context, QWidget* parent = nullptr);

  // Loads the file and shows the window without blocking. False when the
  // file could not be shown (the user has been told why).
  bool ShowFullPicture(const QString& path);
  // The same, and waits until the window is closed.
  bool showModal(const QString& path);

  // The image shown (the print preview prints it).
  const QImage& image() const { return image_; }
  QString titleText() const { return title_; }
  QLabel* imageLabel() const { return picture_; }
  // Above the picture (the caption bar), owned by this window.
  void setTitleBar(QWidget* bar);

 signals:
  // A click on the image.
  void imageClicked();
  // The window's "&Print" menu.
  void printRequested();
  // The window was closed (its position is stored).
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void storePosition();
  // Sizes the window to the picture, its menu bar and, where it shows,
  // its caption.
  void fitToPicture();

  AppContext& context_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* titleBar_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QLabel* picture_ = nullptr;
  QImage image_;
  QString title_;
};

}  // namespace gw
