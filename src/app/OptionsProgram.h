#pragma once
// The script options ("--info FILE", "--convert ...", ...) and the helper
// modes: they run without a window. Built into the options module, which
// the executable opens when its first argument starts with "--" and it
// did not answer the option itself.

namespace gw {

// The entry point the executable looks up in the options module.
inline constexpr char kOptionsProgramSymbol[] = "glyphwork_run_options";
using OptionsProgramEntry = int (*)(int*, char**);

}  // namespace gw
