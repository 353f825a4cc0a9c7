/*
 * Shows the sheet layout's fields in edit boxes and passes each change of text to model_ as it
 * happens, so OK has nothing left to apply and only closes the dialog. load() fills the boxes with
 * armed_ off, which keeps the filling itself from counting as edits.
 */
#include "print/PrintSettingsDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace gw {

namespace {

// 5910 x 3510 twips.
constexpr QSize kDialogSize(394, 234);

QLineEdit* makeBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: #00ff00; }"));
  box->setMaximumWidth(70);
  return box;
}

}  // namespace

// Here the layout shown is the one being edited.
PrintSettingsDialog::PrintSettingsDialog(AppContext& context, QWidget* parent)
    : PrintSettingsDialog(context, context.values.print, parent) {}

// The boxes start from the layout given as shown, but the model is built on context.values.print,
// so the two may differ until a field is edited.
PrintSettingsDialog::PrintSettingsDialog(AppContext& context, const PrintLayout& shown, QWidget* parent)
    : QDialog(parent), model_(context.values.print, context.desktop), shown_(shown) {
  setWindowTitle(QStringLiteral("Thumbnails Print Settings"));
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowMaximizeButtonHint &
                 ~Qt::WindowContextHelpButtonHint);
  QFont bold(QStringLiteral("MS Sans Serif"));
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  setFont(bold);
  setFixedSize(kDialogSize);

  auto* position = new QGroupBox(QStringLiteral("Position (pixels)"), this);
  auto* positionForm = new QFormLayout(position);
  auto* pageLayout = new QGroupBox(QStringLiteral("Page layout"), this);
  auto* pageForm = new QFormLayout(pageLayout);
  for (LayoutField field : kLayoutFields) {
    // PrintScale is named on its own, so it joins the position group whatever isPositionField()
    // says of it.
    const bool inPosition = isPositionField(field) || field == LayoutField::PrintScale;
    QLineEdit* box = makeBox(inPosition ? position : pageLayout);
    box->setObjectName(labelOf(field));
    (inPosition ? positionForm : pageForm)->addRow(labelOf(field), box);
    boxes_[field] = box;
    connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
      if (!armed_) return;
      const LayoutEdit outcome = model_.edit(field, text);
      // The listener is optional and hears only of edits that were applied or floored; other
      // outcomes pass silently.
      if ((outcome == LayoutEdit::Applied || outcome == LayoutEdit::Floored) && edited_) edited_(field);
    });
  }
  caption_ = new QCheckBox(QStringLiteral("Print image caption"), this);
  connect(caption_, &QCheckBox::toggled, this, [this](bool on) {
    if (armed_) model_.setCaption(on);
  });
  ok_ = new QPushButton(QStringLiteral("&OK"), this);
  // Enter in an edit box presses the default button and so closes the dialog.
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto* right = new QVBoxLayout;
  right->addWidget(pageLayout);
  right->addWidget(caption_);
  right->addStretch();
  right->addWidget(ok_);
  auto* columns = new QHBoxLayout(this);
  columns->addWidget(position);
  columns->addLayout(right);
  // Must come last, since it writes to every box and to caption_.
  load();
}

void PrintSettingsDialog::load() {
  armed_ = false;
  // setText() raises textChanged when the text differs, which the handlers ignore until armed_ is
  // set again.
  for (LayoutField field : kLayoutFields) boxes_[field]->setText(QString::number(valueOf(shown_, field)));
  caption_->setChecked(shown_.printIconCaption);
  armed_ = true;
}

void PrintSettingsDialog::showEvent(QShowEvent* event) {
  // With no primary screen the dialog keeps the position it has.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  QDialog::showEvent(event);
}

}  // namespace gw
