/*
 * Picks the programs and libraries out of a listing and keeps one chosen, with index -1 when there
 * are none.
 */
#include "album/ProgramList.h"

#include "platform/Paths.h"

namespace gw {

void ProgramList::CalcDir(const QString& folder, const QStringList& names) {
  clear();
  for (const QString& name : names) {
    const QString extension = extensionOf(name);
    if (extension == QLatin1String("dll") || extension == QLatin1String("exe")) entries_ << folder + name;
  }
  if (!entries_.isEmpty()) selected_ = 0;
}

void ProgramList::removeSelected() {
  if (selected_ < 0 || selected_ >= count()) return;
  entries_.removeAt(selected_);
  // The choice returns to the first entry, wherever the removed one stood.
  selected_ = isEmpty() ? -1 : 0;
}

}  // namespace gw
