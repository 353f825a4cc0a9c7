/*
 * Asks for a target file and hands the current program, the selected icon's index and that path to
 * a replaceable extractor, reporting a failure if one comes back.
 */
#include "app/commands/IconGroupCommand.h"

#include "app/commands/IconSaveRequest.h"
#include "icons/IconGroupExtraction.h"
#include "platform/FailureReport.h"

namespace gw {

// Extraction goes to ExtractIconGroupOutside unless setExtractor() puts another function in its
// place.
IconGroupCommand::IconGroupCommand(AppContext& context, AlbumActions actions)
    : context_(context), actions_(std::move(actions)), extractor_(&ExtractIconGroupOutside) {}

void IconGroupCommand::SaveExtractIconGroup() {
  if (actions_.program().isEmpty()) {
    context_.prompter.message(QStringLiteral("FYI"), QStringLiteral("No DLL/EXE to extract from"),
                              MessageIcon::Warning);
    return;
  }
  const std::optional<QString> chosen =
      context_.prompter.saveFile(iconSaveRequest(QStringLiteral("Save icon group as")));
  // A cancelled dialog and an empty path both end the command silently, before the extractor is
  // called.
  if (!chosen || chosen->isEmpty()) return;
  if (Status written = extractor_(actions_.program(), context_.values.selectedIcon, *chosen); !written)
    reportUnexpected(context_.prompter, context_.desktop, QStringLiteral("GLYPHW1"),
                     QStringLiteral("SaveExtractIconGroup"), written.failure());
}

}  // namespace gw
