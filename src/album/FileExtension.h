#pragma once
// The file-type dialog "Image File Format": 29 options in two columns, OK
// and Cancel. Selecting an option applies its pattern at once (the folder
// chooser's file list follows it while the dialog is open); OK stores the
// pattern and hides the dialog, which keeps its state; Cancel closes it.

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "album/FileTypeOptions.h"

class QRadioButton;
class QPushButton;

namespace gw {

class FileExtension : public QDialog {
  Q_OBJECT

 public:
  explicit FileExtension(QWidget* parent = nullptr);

  // Opens the dialog modally: the pattern chosen with OK, nullopt when
  // cancelled or closed.
  std::optional<QString> choose();

  int selectedOption() const;
  QString chosenPattern() const { return chosen_; }
  // True once the dialog was closed (Cancel or the close box) rather than
  // hidden; a closed dialog is made anew for its next use.
  bool wasClosed() const { return closed_; }
  QRadioButton* option(int index) const { return options_[size_t(index)]; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  void patternApplied(const QString& pattern);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void selectOption(int index);
  void accepted();
  void storePosition();

  std::array<QRadioButton*, kFileTypeOptionCount> options_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QString chosen_;
  bool closed_ = false;
  bool accepted_ = false;
};

}  // namespace gw
