#include "icons/scanner/ScannerSourceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

ScannerSourceDialog::ScannerSourceDialog(const QList<ScannerSource>& sources, int preselected, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Select Source"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Sources:"), this));
  list_ = new QListWidget(this);
  for (const ScannerSource& source : sources) list_->addItem(source.displayText());
  list_->setCurrentRow(preselected >= 0 && preselected < sources.size() ? preselected : 0);
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Select"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(360, 220);
}

int ScannerSourceDialog::chosenRow() const { return list_->currentRow(); }

std::optional<int> ScannerSourceDialog::choose(const QList<ScannerSource>& sources, int preselected, QWidget* parent) {
  ScannerSourceDialog dialog(sources, preselected, parent);
  if (dialog.exec() != QDialog::Accepted || dialog.chosenRow() < 0) return std::nullopt;
  return dialog.chosenRow();
}

}  // namespace gw
