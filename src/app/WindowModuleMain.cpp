// The window module's entry point, looked up by name by the executable.

#include "app/WindowProgram.h"

extern "C" __attribute__((visibility("default"))) int glyphwork_run_window_program(int* argc, char** argv) {
  return gw::runWindowProgram(*argc, argv);
}
