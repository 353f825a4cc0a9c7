#pragma once
// A part of the program built as a loadable module (the Magick++ codecs),
// opened when it is first needed so that the script
// options and the helpers never load the libraries behind it; the Qt face
// of the module loader (platform/loader/ModuleLoader.h), which says where
// modules are looked for.

#include <QString>

#include "platform/loader/ModuleLoader.h"

namespace gw {

class ProgramModule {
 public:
  // Opens the module file name (e.g. "glyphwork-magick.so"); on failure
  // isOpen() is false and why() says what went wrong.
  explicit ProgramModule(const char* fileName) : loader_(fileName) {}

  bool isOpen() const { return loader_.isOpen(); }
  QString why() const { return QString::fromLocal8Bit(loader_.why()); }
  // The address of an exported (extern "C") symbol; null when missing.
  void* symbol(const char* name) { return loader_.symbol(name); }
  // The module's entry point name; when it cannot be had, null, and
  // "the <what> cannot be loaded" with the reason on standard error.
  void* entryPoint(const char* name, const char* what) {
    void* entry = symbol(name);
    if (!entry)
      qWarning("Glyphwork 95: the %s cannot be loaded: %s", what,
               qPrintable(isOpen() ? QStringLiteral("no entry point") : why()));
    return entry;
  }

 private:
  ModuleLoader loader_;
};

}  // namespace gw
