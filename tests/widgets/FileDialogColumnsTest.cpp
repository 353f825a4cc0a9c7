// The file dialog opens wide enough that its size, type and date columns
// show their texts whole ("727.0 KiB", not "727...KiB").

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "widgets/QtPrompter.h"

namespace gw {
namespace {

// The row of `name` in the view once the dialog's folder has been read.
QModelIndex rowOf(const QTreeView& view, const QString& name) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    const QAbstractItemModel* model = view.model();
    const QModelIndex root = view.rootIndex();
    for (int row = 0; model && row < model->rowCount(root); ++row) {
      const QModelIndex index = model->index(row, 0, root);
      if (index.data().toString() == name) return index;
    }
    QApplication::processEvents();
  }
  return {};
}

TEST(FileDialogColumns, ShowTheirTextsWhole) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile picture(folder.filePath(QStringLiteral("a_picture_with_a_long_name.jpeg")));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.write(QByteArray(744448, 'x'));
  picture.close();

  QtPrompter prompter;
  std::vector<QString> cut;
  bool inspected = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (QTreeView* view : dialog->findChildren<QTreeView*>()) {
      const QModelIndex name = rowOf(*view, QStringLiteral("a_picture_with_a_long_name.jpeg"));
      if (!name.isValid()) continue;
      inspected = true;
      const QFontMetrics metrics(view->font());
      // The item's text stands this far inside its cell on each side.
      const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
      for (int column = 1; column < view->header()->count(); ++column) {
        const QString text = name.siblingAtColumn(column).data().toString();
        // Room for the text and the cell's margins.
        if (metrics.horizontalAdvance(text) + 2 * margin > view->columnWidth(column)) cut.push_back(text);
      }
    }
    dialog->reject();
  });
  FileRequest request;
  request.title = QStringLiteral("Save As");
  request.initialFolder = folder.path();
  prompter.openFile(request);

  EXPECT_TRUE(inspected);
  EXPECT_TRUE(cut.empty()) << "cut: " << (cut.empty() ? std::string() : cut.front().toStdString());
}

}  // namespace
}  // namespace gw
