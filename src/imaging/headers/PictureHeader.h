#pragma once
// Width, height and bits per pixel of a PNG, JPEG, GIF, BMP, WebP or ICO
// file from its header, free of Qt, as the imaging component reads them
// from the same header (imaging/HeaderReader): the launcher answers --info
// with them and words the line with the one formatter. Any other file, and
// a header that does not tell its bits, gives nothing: the imaging
// component answers for it.

#include <cstdint>
#include <optional>

namespace gw {

struct PictureFacts {
  std::int64_t width = 0;
  std::int64_t height = 0;
  int bitsPerPixel = 0;
};

// Reads from the open regular file fd (pread: its offset is left alone).
std::optional<PictureFacts> readPictureHeader(int fd);

}  // namespace gw
