#pragma once
// The window program: the main window "Image Browser" starts and the
// program runs until it is closed. Built into the window executable, which
// the launcher starts only when no script option or helper mode was asked
// for.

namespace gw {

int runWindowProgram(int& argc, char** argv);

}  // namespace gw
