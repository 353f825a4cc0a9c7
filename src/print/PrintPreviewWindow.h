#pragma once
// "Print Preview": one image placed on a page of the chosen printer. Shows
// the printer's name, real resolution, copies, orientation and printable
// size, a small white page of the printable area's shape with the image
// where and as large as it will print (without a printer, the page says
// so), the Left, Top, Width and Height boxes in printer dots with spin
// buttons, the spin step, "Preserve aspect ratio", "Use dithered colors",
// and the buttons "Print Settings", "&Cancel" and "&Print". The boxes'
// logic is PrintPreviewModel.

#include <QDialog>
#include <QImage>
#include <map>
#include <memory>

#include "print/PreviewPaper.h"
#include "print/PrintPreviewModel.h"
#include "print/SheetLayout.h"
#include "settings/AppContext.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QToolButton;

namespace gw {

namespace imaging {
class PictureDecode;
}
class CaptionBar;
class PreviewPage;
class PrinterChoice;

class PrintPreviewWindow : public QDialog {
  Q_OBJECT
 public:
  PrintPreviewWindow(AppContext& context, PrinterChoice& printers, const QImage& image, QWidget* parent = nullptr);
  // The image of a file, decoded by the decoding helper while the window
  // shows that it is busy (exec).
  PrintPreviewWindow(AppContext& context, PrinterChoice& printers, const QString& path, QWidget* parent = nullptr);

  // Loads and, unless loading closed the window (no image), runs modally.
  int exec() override;
  // The load sequence (also run again by "Print Settings"); false when the
  // window is to close (no image to print).
  bool load();

  // Twips per screen pixel; the primary screen's unless set.
  void setScreenTwips(double x, double y);

  const PrintPreviewModel& model() const { return model_; }
  QLineEdit* box(PreviewBox box) const { return boxes_.at(box); }
  QToolButton* spinButton(PreviewBox box, bool up) const { return (up ? spinUp_ : spinDown_).at(box); }
  QCheckBox* keepRatioBox() const { return keepRatio_; }
  QCheckBox* ditheredBox() const { return dithered_; }
  QLabel* printerLabel() const { return printerName_; }
  QLabel* resolutionLabel() const { return resolution_; }
  QLabel* copiesLabel() const { return copies_; }
  QLabel* orientationLabel() const { return orientation_; }
  QLabel* paperSizeLabel() const { return paperSize_; }
  PreviewPage* page() const { return page_; }
  QPushButton* printSettingsButton() const { return printSettings_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* printButton() const { return print_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  void decodeFile();
  QWidget* buildBoxes();
  QWidget* buildPrinterPanel();
  void showPrinter(const PrinterDetails& details, const PrintableSize& size);
  void showNoPrinter();
  void applyGeometry(const PreviewGeometry& geometry);
  void refreshPreview();
  void mirrorText(PreviewBox box, const QString& text);
  void printImage();
  void printSettings();
  void centre();

  AppContext& context_;
  PrinterChoice& printers_;
  QImage image_;
  QString path_;  // the file to decode, when made from one
  imaging::PictureDecode* decode_ = nullptr;
  PrintPreviewModel model_;
  std::shared_ptr<QPrinter> printer_;
  std::optional<ScreenTwips> screenTwips_;
  bool mirroring_ = false;

  CaptionBar* caption_ = nullptr;
  QWidget* pageFrame_ = nullptr;
  PreviewPage* page_ = nullptr;
  std::map<PreviewBox, QLineEdit*> boxes_;
  std::map<PreviewBox, QToolButton*> spinUp_;
  std::map<PreviewBox, QToolButton*> spinDown_;
  QCheckBox* keepRatio_ = nullptr;
  QCheckBox* dithered_ = nullptr;
  QLabel* printerName_ = nullptr;
  QLabel* resolution_ = nullptr;
  QLabel* copies_ = nullptr;
  QLabel* orientation_ = nullptr;
  QLabel* paperSize_ = nullptr;
  QPushButton* printSettings_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* print_ = nullptr;
};

}  // namespace gw
