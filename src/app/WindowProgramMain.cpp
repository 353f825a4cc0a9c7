// The window program: started by the launcher when no script option or
// helper mode was asked for.

#include "app/WindowProgram.h"

int main(int argc, char** argv) { return gw::runWindowProgram(argc, argv); }
