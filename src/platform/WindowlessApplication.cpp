#include "platform/WindowlessApplication.h"

#include <fontconfig/fontconfig.h>

namespace gw {

namespace {

// Qt reorders this list as it reads it, and never writes into its strings.
std::array<char*, 6> qtArguments(char* programName, WindowlessPlatform platform) {
  if (platform == WindowlessPlatform::Display) return {programName, nullptr};
  return {programName,
          const_cast<char*>("-platform"),
          const_cast<char*>("offscreen"),
          const_cast<char*>("-platformtheme"),
          const_cast<char*>("offscreen"),
          nullptr};
}

int countOf(const std::array<char*, 6>& arguments) {
  int count = 0;
  while (arguments[size_t(count)]) ++count;
  return count;
}

}  // namespace

WindowlessApplication::WindowlessApplication(char* programName, WindowlessPlatform platform)
    : argv_(qtArguments(programName, platform)), argc_(countOf(argv_)), application_(argc_, argv_.data()) {}

// Qt's font database, as the application ends, destroys fontconfig's
// current configuration, and asking for it first loads the whole of it
// (its XML files and font caches: a few milliseconds) in a process that
// drew no text. So an empty configuration is made current here, for Qt to
// destroy; one that text was drawn with is released by the swap.
WindowlessApplication::~WindowlessApplication() {
  FcConfig* empty = FcConfigCreate();
  if (!empty) return;
  FcConfigSetCurrent(empty);
  FcConfigDestroy(empty);  // the current configuration holds its own reference
}

QStringList commandLineOf(int argc, char** argv) {
  QStringList arguments;
  arguments.reserve(argc);
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace gw
