#pragma once
// "Thumbnails Print Settings": the nine layout boxes, the caption switch
// and OK. The boxes open on the values in use (the user's own and those
// worked out for the printer); every change applies at once to the
// program-wide layout (PrintSettingsModel); OK only closes.

#include <QDialog>
#include <functional>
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
  // Shows the program-wide layout.
  explicit PrintSettingsDialog(AppContext& context, QWidget* parent = nullptr);
  // Shows the layout in use.
  PrintSettingsDialog(AppContext& context, const PrintLayout& shown, QWidget* parent = nullptr);

  // Told of each box whose typed value went into force.
  void setEditHandler(std::function<void(LayoutField)> handler) { edited_ = std::move(handler); }

  QLineEdit* box(LayoutField field) const { return boxes_.at(field); }
  QCheckBox* captionBox() const { return caption_; }
  QPushButton* okButton() const { return ok_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void load();

  PrintSettingsModel model_;
  PrintLayout shown_;
  std::function<void(LayoutField)> edited_;
  std::map<LayoutField, QLineEdit*> boxes_;
  QCheckBox* caption_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool armed_ = false;
};

}  // namespace gw
