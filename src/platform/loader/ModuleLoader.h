#pragma once
// Opens a module of the program (the options, the windows, the Magick++
// codecs) with dlopen, free of Qt: the executable opens its modules before
// any Qt library is loaded. Modules are looked for in the installed module
// folder relative to the executable (bin/../lib/glyphwork95), then beside
// the executable (a build tree). A module stays loaded until the process
// ends: its code may be referenced until then (static destructors, Qt
// meta-types, Magick++'s own state).

#include <string>
#include <vector>

namespace gw {

class ModuleLoader {
 public:
  // Opens the module file name (e.g. "glyphwork-window.so"); on failure
  // isOpen() is false and why() says what went wrong.
  explicit ModuleLoader(const char* fileName);
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;

  bool isOpen() const { return handle_ != nullptr; }
  const std::string& why() const { return why_; }
  // The address of an exported (extern "C") symbol; null when missing.
  void* symbol(const char* name) const;

  // The folders searched, in order.
  static std::vector<std::string> folders();

 private:
  void* handle_ = nullptr;
  std::string why_;
};

}  // namespace gw
