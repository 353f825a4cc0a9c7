#pragma once
// The limits a helper process runs under, and how it is told what they
// are; free of Qt, so the launcher and the program's helpers share them.

#include <string>

namespace gw {

struct HelperLimits {
  long long dataBytes = 0;          // the heap and private mappings; 0: no limit
  long long addressSpaceBytes = 0;  // libraries included; 0: no limit
  int timeLimitMs = 0;              // 0: none
};

// A variable a helper's environment adds to its parent's.
struct EnvironmentSetting {
  const char* name;
  const char* value;
};

// The exit code of a helper that ran out of memory under its limit.
inline constexpr int kHelperOutOfMemoryExit = 3;

// In the child between fork and exec (system calls only): the memory
// limits, no core file, and death with the parent.
void limitThisChild(const HelperLimits& limits);

// How a helper that did not exit ended, as the message says it.
std::string stoppedBySignalText(int signal);
std::string tookTooLongText(int timeLimitMs);
std::string neededTooMuchMemoryText();

}  // namespace gw
