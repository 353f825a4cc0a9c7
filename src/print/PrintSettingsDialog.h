#pragma once
// "Thumbnails Print Settings": the nine layout boxes, the caption switch
// and OK. Every change applies at once (PrintSettingsModel); OK only closes.

#include <QDialog>
#include <map>

#include "print/PrintSettingsModel.h"
#include "settings/AppContext.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace gw {

class PrintSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PrintSettingsDialog(AppContext& context, QWidget* parent = nullptr);

  QLineEdit* box(LayoutField field) const { return boxes_.at(field); }
  QCheckBox* captionBox() const { return caption_; }
  QPushButton* okButton() const { return ok_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void load();

  PrintSettingsModel model_;
  std::map<LayoutField, QLineEdit*> boxes_;
  QCheckBox* caption_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool armed_ = false;
};

}  // namespace gw
