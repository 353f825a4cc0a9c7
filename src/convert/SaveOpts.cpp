/*
 * Builds the controls of the save-options window once and keeps them in step with the model. Each
 * user action takes the same path: the signal calls one model method, then refresh() copies the
 * whole state back into the controls. Controls whose signals also fire on changes made by code are
 * blocked during that copy, otherwise showing the state would count as a new user action. The
 * arrays of depth buttons and size boxes run parallel to kSaveDepths and kIconSizes, slot by slot.
 */
#include "convert/SaveOpts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "imaging/FormatTable.h"
#include "imaging/IconSizes.h"

namespace gw {

namespace {

// The ampersand marks the shortcut key; 16 bits uses the 6, since the 1 belongs to the 1-bit
// button. Any depth not listed gets the 32-bit caption.
QString depthCaption(int bits) {
  switch (bits) {
    case 1: return QStringLiteral("&1 Bit");
    case 4: return QStringLiteral("&4 Bit");
    case 8: return QStringLiteral("&8 Bit");
    case 16: return QStringLiteral("1&6 Bit");
    case 24: return QStringLiteral("&24 Bit");
    default: return QStringLiteral("&32 Bit");
  }
}

// Refills the box only when its items differ, and sets the selection afterwards because clearing
// and adding items changes it. A selection of -1 shows no item.
void showItems(QComboBox* box, const QStringList& items, int selected) {
  const QSignalBlocker quiet(box);
  QStringList current;
  for (int i = 0; i < box->count(); ++i) current.append(box->itemText(i));
  if (current != items) {
    box->clear();
    box->addItems(items);
  }
  box->setCurrentIndex(selected);
}

}  // namespace

SaveOpts::SaveOpts(SaveOptionsModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(QStringLiteral("File Save Options"));
  setModal(true);

  auto* formatLabel = new QLabel(QStringLiteral("&Format:"), this);
  format_ = new QListWidget(this);
  format_->addItems(SaveOptionsModel::entryNames());
  format_->setMinimumWidth(200);
  formatLabel->setBuddy(format_);

  auto* depthFrame = new QGroupBox(QStringLiteral("Color Depth"), this);
  auto* depthLayout = new QGridLayout(depthFrame);
  for (std::size_t slot = 0; slot < kSaveDepths.size(); ++slot) {
    const int bits = kSaveDepths[slot];
    bits_[slot] = new QRadioButton(depthCaption(bits), depthFrame);
    // Fills columns of three from the top: slot 4 lands in row 1, column 1.
    depthLayout->addWidget(bits_[slot], static_cast<int>(slot % 3), static_cast<int>(slot / 3));
    // clicked comes from the user and not from setChecked(), so refresh() does not set it off. The
    // depth is captured by value, as the loop variable is gone when the button is pressed.
    connect(bits_[slot], &QRadioButton::clicked, this, [this, bits] {
      model_.clickDepth(bits);
      refresh();
    });
  }

  flavorsLabel_ = new QLabel(QStringLiteral("Fla&vors:"), this);
  flavors_ = new QComboBox(this);
  flavorsLabel_->setBuddy(flavors_);

  qualityFrame_ = new QGroupBox(QStringLiteral("QFactor"), this);
  presets_ = new QComboBox(qualityFrame_);
  box_ = new QLineEdit(qualityFrame_);
  box_->setAlignment(Qt::AlignRight);
  box_->setMaximumWidth(60);
  bar_ = new QScrollBar(Qt::Horizontal, qualityFrame_);
  bar_->setMinimumWidth(120);
  bar_->setSingleStep(SaveOptionsModel::kBarSmallStep);
  bar_->setPageStep(SaveOptionsModel::kBarLargeStep);
  auto* qualityLayout = new QVBoxLayout(qualityFrame_);
  qualityLayout->addWidget(presets_);
  auto* customRow = new QHBoxLayout;
  customRow->addWidget(box_);
  customRow->addWidget(bar_, 1);
  qualityLayout->addLayout(customRow);

  preserve_ = new QCheckBox(QStringLiteral("Preserve aspect ratio"), this);

  sizesFrame_ = new QGroupBox(QStringLiteral("Icon Sizes"), this);
  auto* sizesLayout = new QGridLayout(sizesFrame_);
  for (std::size_t slot = 0; slot < imaging::kIconSizes.size(); ++slot) {
    const int size = imaging::kIconSizes[slot];
    sizes_[slot] = new QCheckBox(QString::number(size), sizesFrame_);
    // Fills rows of five from the left: slot 7 lands in row 1, column 2. The array sizes_ has room
    // for ten boxes, so kIconSizes must not grow beyond that without it.
    sizesLayout->addWidget(sizes_[slot], static_cast<int>(slot / 5), static_cast<int>(slot % 5));
    connect(sizes_[slot], &QCheckBox::clicked, this, [this, size](bool checked) {
      model_.clickIconSize(size, checked);
      refresh();
    });
  }

  // The dialog has a fixed size: the frames and the check box shown by an
  // entry keep their place while hidden, so none is squeezed when it appears.
  for (QWidget* shownByEntry :
       {static_cast<QWidget*>(qualityFrame_), static_cast<QWidget*>(preserve_), static_cast<QWidget*>(sizesFrame_)}) {
    QSizePolicy policy = shownByEntry->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    shownByEntry->setSizePolicy(policy);
  }

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // Enter presses OK from the start.
  ok->setDefault(true);
  ok->setAutoDefault(true);

  auto* right = new QVBoxLayout;
  right->addWidget(depthFrame);
  right->addWidget(flavorsLabel_);
  right->addWidget(flavors_);
  right->addWidget(qualityFrame_);
  right->addWidget(preserve_);
  right->addWidget(sizesFrame_);
  right->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addWidget(formatLabel);
  left->addWidget(format_, 1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(columns);
  outer->addWidget(buttons);

  // Follows the keyboard as well as the mouse. A row of -1 is ignored by the model, and refresh()
  // then selects the model's entry again.
  connect(format_, &QListWidget::currentRowChanged, this, [this](int row) {
    model_.selectEntry(row);
    refresh();
  });
  connect(flavors_, &QComboBox::activated, this, [this](int position) {
    model_.chooseFlavor(position);
    refresh();
  });
  connect(presets_, &QComboBox::activated, this, [this](int position) {
    model_.choosePreset(position);
    refresh();
  });
  // textEdited reports typing only, not setText(), so refresh() can write the box without blocking
  // its signals.
  connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.setBoxText(text);
    refresh();
  });
  // valueChanged fires for changes made by code too, so refresh() has to block the bar. Otherwise
  // showing it would write the bar's value over the box, for instance 20 over a preset's -1.
  connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
    model_.setBarValue(value);
    refresh();
  });
  connect(preserve_, &QCheckBox::clicked, this, [this](bool checked) {
    model_.clickPreserveAspectRatio(checked);
    refresh();
  });
  // OK goes through okClicked() rather than straight to accept(), so that the model can refuse to
  // close.
  connect(buttons, &QDialogButtonBox::accepted, this, &SaveOpts::okClicked);
  connect(buttons, &QDialogButtonBox::rejected, this, &SaveOpts::reject);

  // The controls must show the model's state before the size is taken from the layout and fixed.
  refresh();
  setFixedSize(sizeHint());
}

// Gives null for a size that has no check box.
QCheckBox* SaveOpts::IconSize(int size) const {
  for (std::size_t slot = 0; slot < imaging::kIconSizes.size(); ++slot)
    if (imaging::kIconSizes[slot] == size) return sizes_[slot];
  return nullptr;
}

// Gives null for a depth that has no button.
QRadioButton* SaveOpts::Bit(int bits) const {
  for (std::size_t slot = 0; slot < kSaveDepths.size(); ++slot)
    if (kSaveDepths[slot] == bits) return bits_[slot];
  return nullptr;
}

void SaveOpts::refresh() {
  {
    // Without the block, setting the row would call the handler of currentRowChanged, which calls
    // refresh() again.
    const QSignalBlocker quiet(format_);
    format_->setCurrentRow(model_.selectedEntry());
  }
  for (std::size_t slot = 0; slot < kSaveDepths.size(); ++slot) {
    QRadioButton* button = bits_[slot];
    const QSignalBlocker quiet(button);
    button->setEnabled(model_.depthEnabled(kSaveDepths[slot]));
    // The buttons exclude each other: the checked one cannot be cleared by setChecked(false), but
    // goes out when the newly selected one is checked.
    button->setChecked(model_.selectedBits() == kSaveDepths[slot]);
  }
  showItems(flavors_, model_.flavors(), model_.selectedFlavor());
  flavors_->setEnabled(model_.flavorsEnabled());
  flavorsLabel_->setEnabled(model_.flavorsEnabled());

  qualityFrame_->setVisible(model_.qualityFrameVisible());
  qualityFrame_->setEnabled(model_.qualityFrameEnabled());
  showItems(presets_, model_.presets(), model_.selectedPreset());
  presets_->setEnabled(model_.presetsEnabled());
  // Written only when different, because setText() moves the cursor to the end and would disturb
  // typing in the middle of the number.
  if (box_->text() != model_.boxText()) box_->setText(model_.boxText());
  box_->setEnabled(model_.boxEnabled());
  {
    const QSignalBlocker quiet(bar_);
    // The range goes first, since setValue() clamps to the range in force.
    bar_->setRange(model_.barMinimum(), model_.barMaximum());
    bar_->setValue(model_.barValue());
  }
  bar_->setEnabled(model_.barEnabled());

  sizesFrame_->setVisible(model_.sizeListVisible());
  for (std::size_t slot = 0; slot < imaging::kIconSizes.size(); ++slot) {
    QCheckBox* box = sizes_[slot];
    const QSignalBlocker quiet(box);
    box->setEnabled(model_.iconSizeEnabled(imaging::kIconSizes[slot]));
    // A disabled size may still show as checked: the check marks are shared by the icon-set
    // entries, and the model leaves out what the selected one cannot hold.
    box->setChecked(model_.iconSizeChecked(imaging::kIconSizes[slot]));
  }
  preserve_->setVisible(model_.preserveVisible());
  {
    const QSignalBlocker quiet(preserve_);
    preserve_->setChecked(model_.preserveChecked());
  }
}

void SaveOpts::okClicked() {
  // Out of range: OK does nothing and the dialog stays open.
  if (model_.ok()) accept();
}

// Withdraws the go before the dialog finishes, so the caller finds it off as soon as the dialog
// returns, even if an earlier OK on the same model had set it.
void SaveOpts::reject() {
  model_.cancel();
  QDialog::reject();
}

// Centres the dialog on the free area of the primary screen each time it is shown. With a free
// area of 1920 x 1080 at the origin and a dialog of 600 x 400, the centres (959, 539) and (299,
// 199) place it at (660, 340).
void SaveOpts::showEvent(QShowEvent* event) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

}  // namespace gw
