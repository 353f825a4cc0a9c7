#pragma once
// What the file, trash and toolbar commands ask of the album, bound by the
// main window to the album's controller. An unbound action does nothing, so
// each command can be tested with only the actions it uses.

#include <QString>
#include <functional>

#include "settings/SharedValues.h"

namespace gw {

struct AlbumActions {
  // Runs a filter command ("Show &ICO only", "Show &All Files", ...), which
  // lists the folder again and fills the first page pair.
  std::function<void(FilterMode)> applyFilter;
  // Re-reads the folder's listing and sets the count line to "N files".
  std::function<void()> rereadListing;
  // Clears the slots, turns back to pages "1" and "2" and fills them.
  std::function<void()> refillFirstPages;
  // Restores the folder and count lines after a command wrote over them.
  std::function<void()> refreshStatus;
  std::function<void(const QString&)> setFolderLine;
  // The selected entry of the program list (filter 2); empty when none.
  std::function<QString()> currentProgram;
  // Drops the selected program from the list, selects the first entry,
  // resets the page labels and hides the selection frame.
  std::function<void()> removeCurrentProgram;
  std::function<void(int slot)> showDeletedPicture;
  std::function<void()> hideSelectionFrame;
  // The album's stop button for a long command: shown (with no stop asked
  // yet) or hidden again. A click on it, or Escape, asks the command to stop.
  std::function<void(bool shown)> showStopButton;
  std::function<bool()> stopRequested;

  void run(const std::function<void()>& action) const {
    if (action) action();
  }
  void filter(FilterMode mode) const {
    if (applyFilter) applyFilter(mode);
  }
  void folderLine(const QString& text) const {
    if (setFolderLine) setFolderLine(text);
  }
  QString program() const { return currentProgram ? currentProgram() : QString(); }
  void stopButton(bool shown) const {
    if (showStopButton) showStopButton(shown);
  }
  bool stopAsked() const { return stopRequested && stopRequested(); }
  // The listing a file command leaves behind: icons only stays icons only,
  // every other filter shows all files.
  void rebuildAfterFileChange(FilterMode current) const {
    filter(current == FilterMode::IconsOnly ? FilterMode::IconsOnly : FilterMode::AllFiles);
  }
};

}  // namespace gw
