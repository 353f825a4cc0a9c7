// The Magick++ module's entry point, looked up by name by the program.

#include "imaging/magick/MagickLibraryBackend.h"

extern "C" __attribute__((visibility("default"))) gw::imaging::MagickBackend* glyphwork_magick_backend() {
  static gw::imaging::MagickLibraryBackend backend;
  return &backend;
}
