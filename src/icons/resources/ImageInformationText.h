#pragma once
// The one formatter of an image's information line, as the album shows it,
// `--info` prints it and the editor's status line holds it:
// "(640x480x256) 12,345 bytes", or "Unrecognized image! (12,345 bytes)" for
// a file no reader can decode. Free of Qt: the launcher answers `--info`
// from a picture's header with it before any Qt library is loaded. The
// width and height are the caller's (an upright size where the picture is
// turned).

#include <cstdint>
#include <string>

namespace gw {

// 2 to the power bits with thousands separators ("16", "16,777,216", and
// the true count for 48- and 64-bit pictures); bits are taken within 0-256.
std::string colourCountDigits(int bitsPerPixel);
// "(640x480x256) 12,345 bytes".
std::string imageInformationText(int width, int height, int bitsPerPixel, std::int64_t sizeBytes);
// "Unrecognized image! (12,345 bytes)".
std::string unrecognizedImageText(std::int64_t sizeBytes);

}  // namespace gw
