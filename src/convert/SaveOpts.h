#pragma once
// The "File Save Options" dialog: a thin window over SaveOptionsModel. Every
// control forwards its user action to the model and the whole window is
// then shown from the model again.

#include <QDialog>
#include <array>

#include "convert/SaveOptionsModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollBar;

namespace gw {

class SaveOpts : public QDialog {
  Q_OBJECT

 public:
  // The model must outlive the dialog; it is loaded by the caller.
  explicit SaveOpts(SaveOptionsModel& model, QWidget* parent = nullptr);

  // The controls by role, for the tests of the window.
  QListWidget* Format() const { return format_; }
  QRadioButton* Bit(int bits) const;
  QComboBox* Flavors() const { return flavors_; }
  QGroupBox* QfactorFrame() const { return qualityFrame_; }
  QComboBox* PredefQ() const { return presets_; }
  QLineEdit* CustomQBox() const { return box_; }
  QScrollBar* CustomQBar() const { return bar_; }
  QCheckBox* SSCheck1() const { return preserve_; }
  // The icon-set entries' sizes, one check box a size.
  QGroupBox* IconSizesFrame() const { return sizesFrame_; }
  QCheckBox* IconSize(int size) const;

  // Shows the model's state in every control.
  void refresh();

 protected:
  void reject() override;
  void showEvent(QShowEvent* event) override;

 private:
  void okClicked();

  SaveOptionsModel& model_;
  QListWidget* format_ = nullptr;
  std::array<QRadioButton*, 6> bits_{};
  QLabel* flavorsLabel_ = nullptr;
  QComboBox* flavors_ = nullptr;
  QGroupBox* qualityFrame_ = nullptr;
  QComboBox* presets_ = nullptr;
  QLineEdit* box_ = nullptr;
  QScrollBar* bar_ = nullptr;
  QCheckBox* preserve_ = nullptr;
  QGroupBox* sizesFrame_ = nullptr;
  std::array<QCheckBox*, 10> sizes_{};
};

}  // namespace gw
