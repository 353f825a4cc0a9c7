#pragma once
// The full picture viewer: one image file at its full pixel size, in a
// window sized to fit it, titled with the file name, size, colour depth
// and file length. The window remembers its place on the screen. The file
// is decoded by the decoding helper while the window shows that it is
// busy and goes on answering: closing it then stops the decode at once.

#include <QImage>
#include <QWidget>
#include <optional>

#include "imaging/ImagingComponent.h"
#include "settings/AppContext.h"
#include "viewers/PictureLabel.h"

class QLabel;
class QMenuBar;
class QVBoxLayout;

namespace gw {

namespace imaging {
class PictureDecode;
}

class FullPictureViewer : public QWidget {
  Q_OBJECT
 public:
  FullPictureViewer(AppContext& context, QWidget* parent = nullptr);

  ~FullPictureViewer() override;

  // Shows the window busy and has the file decoded, without blocking; the
  // picture follows (pictureLoaded). False when the file cannot be shown at
  // all (the user has been told why).
  bool ShowFullPicture(const QString& path);
  // The same, and waits until the window is closed. False when the file
  // could not be shown.
  bool showModal(const QString& path);
  // True while the file is being decoded.
  bool isLoading() const;
  // The decode's helper process (for measurements); 0 when none.
  qint64 decodeProcessId() const;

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
  // The decode ended: the picture is shown, or the user has been told why
  // not and the window is hidden.
  void pictureLoaded(bool shown);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void storePosition();
  void showBusy(const QString& path);
  void onDecoded();
  void showPicture(const QString& path, const std::optional<Outcome<ImageFileInfo>>& info);
  bool refuse(const Failure& failure);
  // Sizes the window to the picture, its menu bar and, where it shows,
  // its caption.
  void fitToPicture();

  AppContext& context_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* titleBar_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  PictureLabel* picture_ = nullptr;
  QLabel* busy_ = nullptr;
  imaging::PictureDecode* decode_ = nullptr;
  QString path_;
  QImage image_;
  QString title_;
};

}  // namespace gw
