#pragma once
// The trash can: deleting an image puts its path on a list that lives only
// while the program runs; the files are removed when the user empties the
// trash can or agrees to it at exit. An entry removed from the list brings
// its image back. In the programs-and-libraries filter the delete command
// deletes the chosen program file itself, after a question.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "album/fileops/AlbumActions.h"
#include "settings/AppContext.h"

class QWidget;

namespace gw {

class TrashWindow;

enum class EmptyResult {
  Kept,           // not confirmed: nothing deleted
  Emptied,        // every file deleted, the list is empty
  PartlyEmptied,  // some files could not be deleted and stay listed
};

class TrashCan : public QObject {
  Q_OBJECT
 public:
  // windowParent: the window the trash window is centred on and owned by.
  TrashCan(AppContext& context, AlbumActions actions, QWidget* windowParent = nullptr);
  ~TrashCan() override;

  const QStringList& entries() const { return entries_; }
  bool isEmpty() const { return entries_.isEmpty(); }
  // An image is trashed when an entry names exactly its path.
  bool contains(const QString& path) const;

  // "Delete Image" and a click on the toolbar's trash button.
  void DeleteImage();
  // Opens the trash window modally (clearing TrashEmptied first) and
  // refills the album when the trash can was emptied meanwhile.
  void openTrashWindow();

  // A double click on an entry: the image is back at the next redisplay.
  void removeEntry(int row);
  // Asks, then deletes every listed file from the last to the first.
  EmptyResult EmptyTrash();
  // The question when the main window closes; the list is gone afterwards.
  void askOnExit();

  // The trash window's caption: a leading blank, the count, " item" or
  // " items"; the list emptied by a double click reads " 0 item".
  static QString captionText(int count, bool emptiedByRemoval = false);

  // The window, created on first use (for the main window and tests).
  TrashWindow& window();

 signals:
  // The toolbar shows the full (true) or the empty trash can.
  void fullChanged(bool full);
  void entriesChanged();

 private:
  void append(const QString& path);
  void deleteProgramFile();
  // Deletes the files of the listed entries from the last to the first;
  // returns the lines naming the files that could not be deleted.
  QStringList deleteListedFiles();
  void reportUndeleted(const QStringList& lines);

  AppContext& context_;
  AlbumActions actions_;
  QWidget* windowParent_ = nullptr;
  QStringList entries_;
  QPointer<TrashWindow> window_;
  std::unique_ptr<TrashWindow> ownedWindow_;  // when no parent window owns it
};

}  // namespace gw
