#pragma once
// "glyphwork --version": the program's name and version, answered by the
// executable before anything else is loaded.

#include <optional>

namespace gw {

// 0 after printing the version when the call is "--version" alone; 2 with a
// message when it has arguments; nullopt for every other call.
std::optional<int> runVersionOption(int argc, char** argv);

}  // namespace gw
