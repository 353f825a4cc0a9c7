#include "platform/loader/ModuleLoader.h"

#include <dlfcn.h>

#include "platform/loader/ProgramFiles.h"

namespace gw {

ModuleLoader::ModuleLoader(const char* fileName) {
  std::string tried;
  const std::string path = findProgramFile(fileName, &tried);
  if (path.empty()) {
    why_ = std::string(fileName) + " not found (looked for " + tried + ")";
    return;
  }
  // Local binding: the module keeps its own copies of the program's
  // libraries and must not resolve them against another module's.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) why_ = dlerror();
}

void* ModuleLoader::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace gw
