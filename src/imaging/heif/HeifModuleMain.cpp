// The HEIF family module's entry point, looked up by name by the program.

#include "imaging/heif/HeifFamilyLibraryBackend.h"

extern "C" __attribute__((visibility("default"))) gw::imaging::HeifFamilyBackend* glyphwork_heif_backend() {
  static gw::imaging::HeifFamilyLibraryBackend backend;
  return &backend;
}
