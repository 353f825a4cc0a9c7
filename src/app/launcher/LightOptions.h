#pragma once
// The options the executable answers itself, before it loads any Qt
// library: "--count-icons FILE" and "--info FILE" on an icon file. They
// read a resource table or an icon header with the readers of
// icons/resources, which are bounded on any input, and decode no picture.
// Every other call, and every failure (a missing file, a folder, a name
// that is not plain ASCII, a bit count that overflows), is left to the
// options module, which words the messages.

#include <optional>

namespace gw {

// The exit code when the call is one of these options and succeeded.
std::optional<int> runLightOption(int argc, char** argv);

}  // namespace gw
