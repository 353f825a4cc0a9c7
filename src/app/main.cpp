// Glyphwork 95: the executable links no Qt library. It answers the light
// options itself (see launcher/LightOptions.h); the other script options
// and the helper modes run in the options module, and without an option
// the window module is opened and the main window "Image Browser" starts.

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/OptionsProgram.h"
#include "app/WindowProgram.h"
#include "app/launcher/LightOptions.h"
#include "app/launcher/VersionOption.h"
#include "platform/loader/ModuleLoader.h"

namespace {

// The module's entry point, run; 1 with a message when it cannot be loaded.
template <class Entry>
int runModule(const char* fileName, const char* symbol, const char* what, int& argc, char** argv) {
  const gw::ModuleLoader module(fileName);
  const auto run = reinterpret_cast<Entry>(module.symbol(symbol));
  if (!run) {
    std::fprintf(stderr, "glyphwork: %s cannot be loaded: %s\n", what,
                 module.isOpen() ? "no entry point" : module.why().c_str());
    return 1;
  }
  return run(&argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code = gw::runVersionOption(argc, argv)) return *code;
  if (const std::optional<int> code = gw::runLightOption(argc, argv)) return *code;
  if (argc >= 2 && std::strncmp(argv[1], "--", 2) == 0)
    return runModule<gw::OptionsProgramEntry>("glyphwork-options.so", gw::kOptionsProgramSymbol,
                                              "the program's options", argc, argv);
  return runModule<gw::WindowProgramEntry>("glyphwork-window.so", gw::kWindowProgramSymbol, "the program's windows",
                                           argc, argv);
}
