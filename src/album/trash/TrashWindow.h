#pragma once
// The trash can window: the list of trashed images, "&Empty Trash Can" and
// "&Cancel". A double click on an entry takes it out of the trash. The
// window only hides between uses and reopens where "&Cancel" left it.

#include <QDialog>
#include <QPointer>

class QListWidget;
class QPushButton;

namespace gw {

class TrashCan;

class TrashWindow : public QDialog {
  Q_OBJECT
 public:
  TrashWindow(TrashCan& trash, QWidget* parent);

  QListWidget* list() const { return list_; }
  QPushButton* emptyButton() const { return empty_; }
  QPushButton* cancelButton() const { return cancel_; }

  // The buttons and the double click, callable without a mouse.
  void emptyTrashCan();
  void cancelWindow();
  void removeRow(int row);

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void fillList();

  QPointer<TrashCan> trash_;
  QListWidget* list_ = nullptr;
  QPushButton* empty_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace gw
