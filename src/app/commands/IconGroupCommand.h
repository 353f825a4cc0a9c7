#pragma once
// "Extract Icon &Group": saves the selected icon of the chosen program or
// library with every size and depth it holds, bytes as stored, beside the
// classic extraction commands that write one 32 x 32 picture. Offered in
// the programs-and-libraries filter only.

#include <QString>
#include <functional>

#include "album/fileops/AlbumActions.h"
#include "platform/Failure.h"
#include "settings/AppContext.h"

namespace gw {

class IconGroupCommand {
 public:
  // Writes group index of the program as the icon file target.
  using Extractor = std::function<Status(const QString& program, int index, const QString& target)>;

  IconGroupCommand(AppContext& context, AlbumActions actions);

  void setExtractor(Extractor extractor) { extractor_ = std::move(extractor); }

  // Asks for the target ("Save icon group as") and writes the group of
  // SelectedIcon; a failure is reported as the single-icon command does.
  void SaveExtractIconGroup();

 private:
  AppContext& context_;
  AlbumActions actions_;
  Extractor extractor_;
};

}  // namespace gw
