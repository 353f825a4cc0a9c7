#pragma once
// The windows and commands of other parts of the program that the toolbar
// opens, bound by the main window. An unbound hook does nothing.

#include <QString>
#include <functional>

namespace gw {

struct WindowHooks {
  // The folder chooser, modally (its OK rebuilds the album).
  std::function<void()> openFolderChooser;
  // The icon editor, modally, on EditFileName / EditNewImage.
  std::function<void()> openEditor;
  // The conversion command of the selected image.
  std::function<void()> runConversion;
  // The screen capture window, modally; it hides the main window while the
  // screen is read and shows it again.
  std::function<void()> openScreenCapture;
  // The scanner window, modally.
  std::function<void()> openScanner;
  // Prints the thumbnail sheet.
  std::function<void()> printSheet;
  // The full picture viewer on a file; modal when asked.
  std::function<void(const QString& path, bool modal)> openViewer;
  // Closes the main window, which ends the program.
  std::function<void()> closeMainWindow;

  static void run(const std::function<void()>& hook) {
    if (hook) hook();
  }
};

}  // namespace gw
