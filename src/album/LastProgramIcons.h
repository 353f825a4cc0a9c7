#pragma once
// The icons of the program or library the last thumbnails came from, kept
// so that a page of one program's icons reads the program once rather than
// once per icon. They are used again only while the file at that path is
// the same version (device, inode, size, modification and change times to
// the nanosecond), so a program rewritten meanwhile is read again. What is
// kept is the icons' bytes alone and counts against the memory of the
// process that keeps it; the thumbnail maker lets it go as soon as a job
// is about another file.

#include <QString>
#include <optional>

#include "icons/ProgramIcons.h"

namespace gw {

class LastProgramIcons {
 public:
  // The icons of the program at path: those kept when the file is unchanged,
  // otherwise read now (and kept when they could be read).
  const Outcome<ProgramIcons>& open(const QString& path);
  // Lets the kept icons go.
  void drop();
  // How many times open() read a file (for tests and measurements).
  int reads() const { return reads_; }

 private:
  bool keptIsCurrent(const QString& path) const;

  QString path_;
  std::optional<Outcome<ProgramIcons>> icons_;
  int reads_ = 0;
};

}  // namespace gw
