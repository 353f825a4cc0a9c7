#pragma once
// The window program: the main window "Image Browser" starts and the
// program runs until it is closed. Built into the window module, which the
// executable opens only when no script option or helper mode was asked for.

namespace gw {

int runWindowProgram(int& argc, char** argv);

// The entry point the executable looks up in the window module.
inline constexpr char kWindowProgramSymbol[] = "glyphwork_run_window_program";
using WindowProgramEntry = int (*)(int*, char**);

}  // namespace gw
