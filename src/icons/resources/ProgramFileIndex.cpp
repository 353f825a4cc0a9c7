#include "icons/resources/ProgramFileIndex.h"

#include <algorithm>

namespace gw {

namespace {

// As much of a large file's start as holds its headers and section table.
constexpr std::int64_t kHeadersRead = 64 * 1024;

}  // namespace

ProgramFileIndex indexProgramFile(FilePages& file, std::int64_t limit) {
  ProgramFileIndex result;
  if (!file.ok()) {
    result.error = file.error();
    return result;
  }
  result.extent = file.size();
  if (result.extent > limit) {
    const std::optional<std::int64_t> end = programImageEnd(PagedReader(file, std::min(file.size(), kHeadersRead)));
    if (!end || *end > limit) {
      result.error = file.unchanged() ? FileBytes::Error::TooLarge : file.error();
      return result;
    }
    result.extent = std::min(*end, file.size());
  }
  result.resources = readProgramResources(PagedReader(file, result.extent));
  if (!file.unchanged()) result.error = file.error();
  return result;
}

}  // namespace gw
