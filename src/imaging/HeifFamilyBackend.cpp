/*
 * Picks the decoder backend once per process, a given one before the loaded module, and hands the
 * same pointer to later callers.
 */
#include "imaging/HeifFamilyBackend.h"

#include <atomic>
#include <mutex>

#include "platform/ProgramModule.h"

namespace gw::imaging {

namespace {

std::atomic<HeifFamilyBackend*> givenBackend{nullptr};

HeifFamilyBackend* loadedBackend() {
  static ProgramModule module("glyphwork-heif.so");
  const auto entry =
      reinterpret_cast<HeifFamilyBackendEntry>(module.entryPoint(kHeifFamilyBackendSymbol, "HEIF and AVIF codecs"));
  return entry ? entry() : nullptr;
}

}  // namespace

HeifFamilyBackend* heifFamilyBackend() {
  static HeifFamilyBackend* usable = nullptr;
  static std::once_flag once;
  // A null result is kept too, so a failed load is not tried again.
  std::call_once(once, [] { usable = givenBackend ? givenBackend.load() : loadedBackend(); });
  return usable;
}

void setHeifFamilyBackend(HeifFamilyBackend* backend) { givenBackend = backend; }

}  // namespace gw::imaging
