/*
 * Answers "--version" from a compiled-in string, using only the C library for output.
 */
#include "app/launcher/VersionOption.h"

#include <cstdio>
#include <cstring>

#include "ProgramVersion.h"

namespace gw {

std::optional<int> runVersionOption(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--version") != 0) return std::nullopt;
  if (argc > 2) {
    std::fputs("--version takes no arguments\n", stderr);
    return 2;
  }
  std::printf("Glyphwork 95 %s\n", GLYPHWORK_VERSION);
  // Flushing here turns a failed write, such as to a full disk, into exit code 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace gw
