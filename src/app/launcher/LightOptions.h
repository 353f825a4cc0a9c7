#pragma once
// The options the executable answers itself, before it loads any Qt
// library: "--count-icons FILE", "--info FILE" on an icon file, and
// "--info FILE" on a PNG, JPEG, GIF, BMP, WebP or ICO picture whose header
// tells its size and bits. They read a resource table, an icon header or a
// picture header with the readers of icons/resources and imaging/headers,
// which are bounded on any input, and decode no picture.
// Every other call, and every failure (a missing file, a folder, a name
// that is not plain ASCII, a bit count that overflows), is left to the
// options executable, which words the messages.

#include <optional>

namespace gw {

// The exit code when the call is one of these options and succeeded.
std::optional<int> runLightOption(int argc, char** argv);

}  // namespace gw
