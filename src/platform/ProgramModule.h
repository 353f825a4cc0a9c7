#pragma once
// A part of the program built as a loadable module (the windows, the
// Magick++ codecs), opened when it is first needed so that the script
// options and the helpers never load the libraries behind it. Modules are
// looked for in the installed module folder relative to the executable
// (bin/../lib/glyphwork95), then beside the executable (a build tree).
// A module stays loaded until the process ends: its code may be referenced
// until then (static destructors, Qt meta-types, Magick++'s own state).

#include <QString>

namespace gw {

class ProgramModule {
 public:
  // Opens the module file name (e.g. "glyphwork-window.so"); on failure
  // isOpen() is false and why() says what went wrong.
  explicit ProgramModule(const char* fileName);
  ProgramModule(const ProgramModule&) = delete;
  ProgramModule& operator=(const ProgramModule&) = delete;

  bool isOpen() const { return handle_ != nullptr; }
  QString why() const { return why_; }
  // The address of an exported (extern "C") symbol; null when missing.
  void* symbol(const char* name);

  // The folders searched, in order.
  static QStringList folders();

 private:
  void* handle_ = nullptr;
  QString why_;
};

}  // namespace gw
