#include "platform/WindowlessApplication.h"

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

QStringList commandLineOf(int argc, char** argv) {
  QStringList arguments;
  arguments.reserve(argc);
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace gw
