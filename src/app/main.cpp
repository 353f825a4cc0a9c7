// Glyphwork 95: the launcher links no Qt library. It answers the light
// options itself (see launcher/LightOptions.h); for the other script
// options and the helper modes it becomes the options program, and without
// an option the window program, which starts the main window "Image
// Browser". Both are executables of their own beside it (see
// platform/loader/ProgramFiles.h): one C++ runtime in every process.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/launcher/LightOptions.h"
#include "app/launcher/VersionOption.h"
#include "platform/loader/ProgramFiles.h"

namespace {

// Replaces this process with the program file, same arguments and
// environment; 1 with a message when it cannot be started.
int becomeProgram(const char* fileName, const char* what, char** argv) {
  std::string tried;
  const std::string path = gw::findProgramFile(fileName, &tried);
  if (path.empty()) {
    std::fprintf(stderr, "glyphwork: %s cannot be started: %s not found (looked for %s)\n", what, fileName,
                 tried.c_str());
    return 1;
  }
  execv(path.c_str(), argv);
  std::fprintf(stderr, "glyphwork: %s cannot be started: %s: %s\n", what, path.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code = gw::runVersionOption(argc, argv)) return *code;
  if (const std::optional<int> code = gw::runLightOption(argc, argv)) return *code;
  if (argc >= 2 && std::strncmp(argv[1], "--", 2) == 0)
    return becomeProgram(gw::kOptionsProgramFile, "the program's options", argv);
  return becomeProgram(gw::kWindowProgramFile, "the program's windows", argv);
}
