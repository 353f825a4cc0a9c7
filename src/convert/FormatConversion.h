#pragma once
// The "Convert image" command: writes the image selected in the album under
// a new name in one of the formats of the "File Save Options" dialog, or as
// a 32 x 32 icon. It remembers the folder and the format entry, and then
// switches the album to the listing that shows the new kind of file.

#include <QString>
#include <functional>

#include "platform/Failure.h"
#include "settings/AppContext.h"
#include "settings/SharedValues.h"

namespace gw {

class ImagingComponent;
class SaveOptionsModel;

class FormatConversion {
 public:
  // What the command needs from the main window.
  struct Hooks {
    // The album's filter command ("Show &ICO only" / "Show &All Files").
    std::function<Status(FilterMode mode)> switchListing;
    // Sets the main window's caption back to the file last shown.
    std::function<void()> restoreCaption;
    // Shows the options dialog modally over the loaded and pre-selected
    // model; by default the real "File Save Options" window.
    std::function<void(SaveOptionsModel& model)> showOptions;
  };

  explicit FormatConversion(const AppContext& context, Hooks hooks = {});
  FormatConversion(const FormatConversion&) = delete;
  FormatConversion& operator=(const FormatConversion&) = delete;

  // The whole command, from the selected image to the listing switch.
  void run();

 private:
  void report(const Failure& failure);
  // False when the target is the source itself (after the message).
  bool refuseSameFile(const QString& source, const QString& target);
  // The icon steps; each failure is reported and ends the icon steps only.
  void writeIcon(ImagingComponent& imaging, const QString& target, int bits);

  AppContext context_;
  Hooks hooks_;
};

}  // namespace gw
