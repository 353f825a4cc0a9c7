#pragma once
// The limits of a process that reads files from outside (the decoding
// helper, and a contained script option, which decodes in itself): one
// file's memory budget, room for the libraries it maps, and a time limit
// on each decode. Free of Qt: the launcher starts contained options with
// them.

#include <string>

#include "imaging/MemoryBudget.h"
#include "platform/contained/ProcessLimits.h"

namespace gw {

// Magick++'s own time limit on one file.
inline constexpr int kMagickTimeLimitSeconds = 120;

// Beyond the picture's budget, room for what the decoder maps on first use
// (its plugin or coder module, their tables, thread stacks); the time
// limit is Magick's and some.
constexpr HelperLimits decodingLimits() {
  HelperLimits limits;
  limits.dataBytes = kMemoryBudgetBytes + kMemoryBudgetBytes / 4;
  limits.addressSpaceBytes = 2 * kMemoryBudgetBytes + 1024LL * 1024 * 1024;
  limits.timeLimitMs = (kMagickTimeLimitSeconds + 10) * 1000;
  return limits;
}

// Set for a process that decodes: one decode at a time, and inner threads
// would only multiply the address space it reserves.
inline constexpr EnvironmentSetting kDecodingEnvironment[] = {
    {"MAGICK_THREAD_LIMIT", "1"}, {"OMP_NUM_THREADS", "1"}, {"MALLOC_ARENA_MAX", "2"}};

// A decode made inside a contained process, under the decoding time limit:
// past it the process ends by SIGALRM, which its parent reports as too
// long (helperStoppedText).
class DecodeTimeLimit {
 public:
  DecodeTimeLimit();
  ~DecodeTimeLimit();
  DecodeTimeLimit(const DecodeTimeLimit&) = delete;
  DecodeTimeLimit& operator=(const DecodeTimeLimit&) = delete;
};

// What a helper killed by signal did, as the message says it.
std::string helperStoppedText(int signal);

}  // namespace gw
