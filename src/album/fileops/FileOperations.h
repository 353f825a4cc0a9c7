#pragma once
// The File menu's copy, move and rename commands on the image selected in
// the album. They refuse in the programs-and-libraries filter, where the
// album shows icons inside a file rather than files. Copy and move each
// remember the folder they last wrote to.

#include <QString>

#include "album/fileops/AlbumActions.h"
#include "settings/AppContext.h"

namespace gw {

enum class CopyMode { Copy, Move };

// How a copy or move ended.
enum class TransferStatus { Done, Refused, Cancelled };

struct CopyOrMoveResult {
  TransferStatus status = TransferStatus::Done;
  bool refresh = false;  // the album's listing must be rebuilt
  bool copied = false;   // the file is at the target
};

class FileOperations {
 public:
  FileOperations(AppContext& context, AlbumActions actions);

  void mnuCopyFile_Click();
  void mnuMoveFile_Click();
  void mnuRenameFile_Click();

  // Asks for the target and copies (or moves) the selected file there.
  CopyOrMoveResult CopyOrMoveImage(CopyMode mode);

 private:
  bool refusedInProgramFilter(const QString& text);

  AppContext& context_;
  AlbumActions actions_;
};

}  // namespace gw
