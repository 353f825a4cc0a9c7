#pragma once
// The resource index of a program or library on disk, read from the pages
// its headers and resource tables lie in rather than from the whole file:
// the icons of a large library are found without reading its other
// sections. Of a file larger than the memory budget only its image (its
// headers and sections, without an installer's appended data) is looked
// at, so that its icons are never more than the budget.

#include "icons/resources/FilePages.h"
#include "icons/resources/ResourceIndex.h"

namespace gw {

struct ProgramFileIndex {
  // Why the file could not be read (None when it was); resources is
  // meaningful only when it was.
  FileBytes::Error error = FileBytes::Error::None;
  ResourceReading resources;
  // How much of the file the index may point into.
  std::int64_t extent = 0;
};

// Indexes the file open in file; limit is the memory budget.
ProgramFileIndex indexProgramFile(FilePages& file, std::int64_t limit);

}  // namespace gw
