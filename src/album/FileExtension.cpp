/*
 * Turns the checked radio button into a file pattern and reports it. Each newly checked option
 * goes through selectOption, which keeps the pattern in chosen_ and emits patternApplied. Only
 * accepted writes it to the settings, so a pattern that was tried and then cancelled is not
 * stored. closed_ marks a dialog that was rejected or closed, accepted_ one that ended with OK.
 */
#include "album/FileExtension.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/Settings.h"
#include "widgets/StoredPlace.h"

namespace gw {

namespace {}

FileExtension::FileExtension(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
  setWindowTitle(QStringLiteral("Image File Format"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < kFileTypeOptionCount; ++i) {
    auto* button = new QRadioButton(fileTypeCaption(i), this);
    options_[size_t(i)] = button;
    // The button's id is its option number, which the idToggled handler passes on as the index of
    // the pattern.
    group->addButton(button, i);
    // Each column counts its rows from 0: option 13 is row 13 on the left, option 14 is row 0 on
    // the right.
    const bool left = i < kLeftColumnOptions;
    grid->addWidget(button, left ? i : i - kLeftColumnOptions, left ? 0 : 1);
  }
  // A change of choice toggles two buttons, one off and one on; only the one switched on counts.
  connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) selectOption(id);
  });
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("&OK"), this);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  ok_->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok_, &QPushButton::clicked, this, [this] { accepted(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

  StoredPlace(settings::section::FilesParameters).restore(*this);
  // A stored text that matches no option gives the "All supported" one, so the index is always
  // within options_.
  const int stored = fileTypeOptionFor(settings::read(settings::FilesPattern));
  options_[size_t(stored)]->setChecked(true);
  selectOption(stored);
}

std::optional<QString> FileExtension::choose() {
  // The dialog can be opened again after OK, so the mark of the earlier run has to go first.
  accepted_ = false;
  exec();
  if (!accepted_) return std::nullopt;
  return chosen_;
}

int FileExtension::selectedOption() const {
  for (int i = 0; i < kFileTypeOptionCount; ++i)
    if (options_[size_t(i)]->isChecked()) return i;
  return -1;
}

void FileExtension::selectOption(int index) {
  chosen_ = fileTypePattern(index);
  emit patternApplied(chosen_);
}

void FileExtension::accepted() {
  const int option = selectedOption();
  if (option >= 0) chosen_ = fileTypePattern(option);
  settings::write(settings::FilesPattern, chosen_);
  accepted_ = true;
  accept();
}

void FileExtension::storePosition() { StoredPlace(settings::section::FilesParameters).store(*this); }

void FileExtension::reject() {
  closed_ = true;
  storePosition();
  QDialog::reject();
}

void FileExtension::closeEvent(QCloseEvent* event) {
  // When reject has already stored the place, it isn't stored a second time here.
  if (!closed_) {
    closed_ = true;
    storePosition();
  }
  QDialog::closeEvent(event);
}

}  // namespace gw
