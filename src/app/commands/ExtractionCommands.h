#pragma once
// Saving the icons stored inside a program or library as icon files: the
// selected one ("Extract icon", a double click in the programs-and-
// libraries filter) or all of them under a chosen name prefix.

#include <QString>
#include <functional>
#include <optional>

#include "album/fileops/AlbumActions.h"
#include "icons/ProgramIconRun.h"
#include "platform/Failure.h"
#include "settings/AppContext.h"

namespace gw {

class ExtractionCommands {
 public:
  // Writes icon index of the program as the icon file target.
  using Extractor = std::function<Status(const QString& program, int index, const QString& target)>;

  ExtractionCommands(AppContext& context, AlbumActions actions);

  // Tests count the icons written without reading a program file.
  void setExtractor(Extractor extractor) { extractor_ = std::move(extractor); }

  // The selected icon of the chosen program, under a name the user picks.
  void SaveExtractICO();
  // Every icon of the chosen program as prefix0.ico, prefix1.ico, ...
  void mnuExtractAll_Click();

  // The name prefix of a path chosen in the prefix dialog: the path with
  // its file name cut before the name's first '.' ("/icons/app.ico" ->
  // "/icons/app"). Dots in folder names stay.
  static QString namePrefix(const QString& chosenPath);

  const QString& extractionTarget() const { return extractionTarget_; }

 private:
  Status ExtractICO(int index);

  AppContext& context_;
  AlbumActions actions_;
  Extractor extractor_;
  QString extractionTarget_;
  // The program's icons while all of them are extracted.
  std::optional<ProgramIconsOutside> allIcons_;
};

}  // namespace gw
