/*
 * Saves one icon group as an icon file. Both functions obtain the complete file bytes before
 * writeBytesSafely is called, so a failed read returns without touching the target; they differ in
 * who reads the program.
 */
#include "icons/IconGroupExtraction.h"

#include "icons/IconDecodeService.h"
#include "icons/ProgramIcons.h"
#include "platform/SafeReplace.h"

namespace gw {

Status ExtractIconGroup(const QString& programPath, int index, const QString& target) {
  const Outcome<ProgramIcons> program = ProgramIcons::open(programPath);
  if (!program) return program.failure();
  const Outcome<QByteArray> file = program->iconGroupFile(index);
  if (!file) return file.failure();
  return writeBytesSafely(target, *file);
}

Status ExtractIconGroupOutside(const QString& programPath, int index, const QString& target) {
  const Outcome<QByteArray> file = iconGroupFileOutside(programPath, index);
  if (!file) return file.failure();
  return writeBytesSafely(target, *file);
}

}  // namespace gw
