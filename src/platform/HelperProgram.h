#pragma once
// The executable that runs the program's helper modes: the options program
// (platform/loader/ProgramFiles.h), found where the program's own files
// are, whichever of the program's executables asks.

#include <QString>

namespace gw {

// True when this process is one of the program's own executables (the
// launcher "glyphwork", "glyphwork-window" or "glyphwork-options"), not a
// test or a benchmark built from its libraries.
bool isProgramExecutable();

// The options executable when this process is one of the program's own
// executables; otherwise this process's own executable (a benchmark that
// answers the helper modes itself). Empty when the options executable is
// missing.
QString helperProgramPath();

}  // namespace gw
