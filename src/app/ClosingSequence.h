#pragma once
// What closing the main window does, by whatever way it is closed: store
// its position (and tell when the settings file could not take it), offer to empty a non-empty trash can, release the
// main window's picture, and end the program whatever other windows are open. Closing cannot be cancelled.

#include <QPoint>
#include <functional>

namespace gw {

struct ClosingHooks {
  // Tell about a settings file the run had to leave alone, unless told.
  std::function<void()> tellAboutHeldSettings;
  // The trash can's empty-on-exit question; it asks only when the trash
  // can holds entries.
  std::function<void()> offerToEmptyTrash;
  // Release the image of the main window's imaging component.
  std::function<void()> releaseImage;
  // End the program (the application's event loops).
  std::function<void()> endProgram;
};

class ClosingSequence {
 public:
  explicit ClosingSequence(ClosingHooks hooks) : hooks_(std::move(hooks)) {}

  // The top-left corner of the window's frame in pixels (stored in twips
  // where the platform knows it).
  void run(QPoint position) const;

 private:
  ClosingHooks hooks_;
};

}  // namespace gw
