// Glyphwork 95: the launcher links no Qt library. It answers the light
// options itself (see launcher/LightOptions.h); the options that read a
// file from outside it runs in a contained child, the options program
// (platform/contained/ScriptContainment.h); for the other script options
// and the helper modes it becomes the options program, and without an
// option the window program, which starts the main window "Image
// Browser". Both are executables of their own beside it (see
// platform/loader/ProgramFiles.h): one C++ runtime in every process.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/launcher/LightOptions.h"
#include "app/launcher/VersionOption.h"
#include "platform/contained/ScriptContainment.h"
#include "platform/loader/ProgramFiles.h"

namespace {

// The path of a program file; empty, with a message, when it is missing.
std::string programPath(const char* fileName, const char* what) {
  std::string tried;
  const std::string path = gw::findProgramFile(fileName, &tried);
  if (path.empty())
    std::fprintf(stderr, "glyphwork: %s cannot be started: %s not found (looked for %s)\n", what, fileName,
                 tried.c_str());
  return path;
}

// Replaces this process with the program file, same arguments and
// environment; 1 with a message when it cannot be started.
int becomeProgram(const std::string& path, const char* what, char** argv) {
  execv(path.c_str(), argv);
  std::fprintf(stderr, "glyphwork: %s cannot be started: %s: %s\n", what, path.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code = gw::runVersionOption(argc, argv)) return *code;
  if (const std::optional<int> code = gw::runLightOption(argc, argv)) return *code;
  if (argc >= 2 && std::strncmp(argv[1], "--", 2) == 0) {
    const char* what = "the program's options";
    const std::string path = programPath(gw::kOptionsProgramFile, what);
    if (path.empty()) return 1;
    // An option that reads a file from outside runs in a contained child,
    // which decodes in itself: a reader that dies costs this run a message.
    if (const std::optional<gw::ContainmentOptions> containment = gw::scriptContainment(argv[1]))
      return gw::runContained(path, std::vector<std::string>(argv, argv + argc), *containment,
                              argc > 2 ? argv[2] : "", 1);
    return becomeProgram(path, what, argv);
  }
  const char* what = "the program's windows";
  const std::string path = programPath(gw::kWindowProgramFile, what);
  return path.empty() ? 1 : becomeProgram(path, what, argv);
}
