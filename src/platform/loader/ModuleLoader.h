#pragma once
// Opens a module of the program (the Magick++ codecs) with dlopen, free of
// Qt. Modules are looked for where the program's own files are
// (platform/loader/ProgramFiles.h). A module stays loaded until the process
// ends: its code may be referenced until then (static destructors, Qt
// meta-types, Magick++'s own state).

#include <string>

namespace gw {

class ModuleLoader {
 public:
  // Opens the module file name (e.g. "glyphwork-magick.so"); on failure
  // isOpen() is false and why() says what went wrong.
  explicit ModuleLoader(const char* fileName);
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;

  bool isOpen() const { return handle_ != nullptr; }
  const std::string& why() const { return why_; }
  // The address of an exported (extern "C") symbol; null when missing.
  void* symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
  std::string why_;
};

}  // namespace gw
