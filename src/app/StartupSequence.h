#pragma once
// The main window's start-up, in its fixed order: the program's folder, the
// stored window position, the album folder (with the fallback to the
// program's folder when the stored one has vanished), the colour-depth
// warning and the unknown-depth question, the opening screen, the shared
// values mirrored from the settings, the stored file-type filter, the tool
// tips, the listing-ready flag, and last a warning when the settings file
// is one the program has to leave alone. It shows no window itself: what
// it asks of windows goes through StartupHooks, so a test can run it whole.

#include <QPoint>
#include <QString>
#include <functional>

#include "platform/Failure.h"
#include "settings/AppContext.h"

namespace gw {

enum class StartupResult {
  Ready,       // the main window is shown and the album listed
  EndProgram,  // the user declined to go on: end before any window shows
};

// What the start-up asks of the windows. An unset hook is skipped. A hook
// that returns a failure is handled like any start-up error: error 76 on
// the album folder falls back to the program's folder, anything else is
// reported and the start-up goes on.
struct StartupHooks {
  // Move the main window to this position (pixels; stored in twips).
  std::function<void(QPoint pixels)> placeWindow;
  // Point the folder chooser at the album folder.
  std::function<Status(const QString& folder)> pointFolderChooser;
  // Give the left page label its page-turning pointer.
  std::function<void()> preparePages;
  // Show the about box modally as the opening screen.
  std::function<void()> showOpeningScreen;
  // Check or uncheck the "&Opening Screen" menu entry.
  std::function<void(bool)> checkOpeningScreen;
  std::function<void()> showWindow;
  // Make the folder line and the count line visible.
  std::function<void()> showStatusLines;
  // Run the stored filter: the filter command for 1 to 3, the restore of
  // the user's pattern for 4.
  std::function<Status(FilterMode mode, const QString& pattern)> applyStoredFilter;
  // Check "&Show Tools Tip" and start the tip timer, or uncheck and stop.
  std::function<void(bool on)> applyToolTips;
};

// The module and routine named in the start-up's error reports.
inline const QString kStartupModule = QStringLiteral("GLYPHW1");
inline const QString kStartupRoutine = QStringLiteral("Form_Load");

class StartupSequence {
 public:
  StartupSequence(AppContext& context, StartupHooks hooks);

  StartupResult run();

  // The program's folder; findAppFolder() unless a test sets another.
  void setAppFolder(const QString& folder) { appFolder_ = folder; }

  // The warning asked when the display shows fewer than 12 bits per pixel.
  static QString colorDepthWarningText(int depth);
  static QString unknownDepthPrompt();

 private:
  void readAlbumFolder();
  bool askColorDepth();
  void readSharedValues();
  void applyStoredFilter();
  void report(const Failure& failure);

  AppContext& context_;
  StartupHooks hooks_;
  QString appFolder_;
};

}  // namespace gw
