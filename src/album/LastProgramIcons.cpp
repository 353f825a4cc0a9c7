#include "album/LastProgramIcons.h"

#include <QFile>

namespace gw {

bool LastProgramIcons::keptIsCurrent(const QString& path) const {
  if (!icons_ || !*icons_ || path != path_) return false;
  const std::optional<FileVersion> now = FileVersion::at(QFile::encodeName(path).constData());
  const std::optional<FileVersion>& kept = (*icons_)->version();
  return now && kept && *now == *kept;
}

const Outcome<ProgramIcons>& LastProgramIcons::open(const QString& path) {
  if (keptIsCurrent(path)) return *icons_;
  // The old icons go before the new ones are read: both never count at once.
  drop();
  ++reads_;
  path_ = path;
  icons_.emplace(ProgramIcons::open(path));
  return *icons_;
}

void LastProgramIcons::drop() {
  icons_.reset();
  path_.clear();
}

}  // namespace gw
