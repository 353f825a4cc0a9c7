#pragma once
// Where the program's own executables and modules are, free of Qt: in the
// installed program folder relative to the running executable
// (bin/../lib/glyphwork95, where the launcher runs), then beside the
// running executable (a build tree, and the installed program folder for
// the executables that live in it).

#include <string>
#include <vector>

namespace gw {

// The executable of the script options and the helper modes, and the
// executable of the windows; the launcher execs one of them.
inline constexpr char kOptionsProgramFile[] = "glyphwork-options";
inline constexpr char kWindowProgramFile[] = "glyphwork-window";

// The folders searched, in order.
std::vector<std::string> programFolders();

// The path of the first regular file of that name in those folders; empty
// when there is none, with the paths tried in tried.
std::string findProgramFile(const char* fileName, std::string* tried = nullptr);

}  // namespace gw
