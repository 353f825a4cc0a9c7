/*
 * Shows the trash can's entries in a modal dialog of fixed size and passes the user's actions on
 * to the trash can. The rows are not edited here: a change to the entries comes back through
 * entriesChanged, and fillList then rebuilds the rows and the caption.
 */
#include "album/trash/TrashWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "album/trash/TrashCan.h"
#include "settings/Settings.h"
#include "widgets/StoredPlace.h"

namespace gw {

namespace {}  // namespace

TrashWindow::TrashWindow(TrashCan& trash, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      trash_(&trash) {
  setWindowTitle(QStringLiteral("Trash Can"));
  setModal(true);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  list_ = new QListWidget(panel);
  list_->setMinimumSize(360, 180);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  panelLayout->addWidget(list_);

  auto* hint = new QLabel(QStringLiteral("Double-click on items to remove from trash can"), this);
  empty_ = new QPushButton(QStringLiteral("&Empty Trash Can"), this);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  // Push buttons in a QDialog are auto-default; left so, pressing Enter in the list could start
  // the emptying.
  empty_->setAutoDefault(false);
  cancel_->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(empty_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(hint);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(empty_, &QPushButton::clicked, this, &TrashWindow::emptyTrashCan);
  connect(cancel_, &QPushButton::clicked, this, &TrashWindow::cancelWindow);
  // The row number is taken before the removal, since the refill that follows clears the list and
  // deletes the item.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { removeRow(list_->row(item)); });
  connect(&trash, &TrashCan::entriesChanged, this, &TrashWindow::fillList);
  fillList();
}

void TrashWindow::fillList() {
  list_->clear();
  if (!trash_) return;
  list_->addItems(trash_->entries());
  setWindowTitle(TrashCan::captionText(static_cast<int>(trash_->entries().size())));
}

void TrashWindow::showEvent(QShowEvent* event) {
  // Refilling also resets the caption: " 0 item" left by a double click reads " 0 items" at the
  // next showing.
  fillList();
  StoredPlace(settings::section::TrashCan).restore(*this);
  QDialog::showEvent(event);
}

void TrashWindow::removeRow(int row) {
  if (!trash_) return;
  trash_->removeEntry(row);
  // removeEntry has already made fillList write " 0 items", so this caption must be set after it.
  if (trash_->isEmpty()) setWindowTitle(TrashCan::captionText(0, true));
}

void TrashWindow::emptyTrashCan() {
  if (!trash_) return;
  // Only a declined question keeps the window open. accept() does not pass through cancelWindow,
  // so emptying stores no position.
  if (trash_->EmptyTrash() == EmptyResult::Kept) return;
  accept();
}

void TrashWindow::cancelWindow() {
  StoredPlace(settings::section::TrashCan).store(*this);
  // The base class is named on purpose: a plain reject() would reach the override below, which
  // calls cancelWindow again without end.
  QDialog::reject();
}

// Closing the window or pressing Escape is "&Cancel": the list stays.
void TrashWindow::reject() { cancelWindow(); }

}  // namespace gw
