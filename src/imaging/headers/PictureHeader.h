#pragma once
// Width, height and bits per pixel of a PNG, JPEG, GIF, BMP, WebP or ICO
// file from its header, free of Qt, as the imaging component reads them
// from the same header (imaging/HeaderReader): the launcher answers --info
// with them and words the line with the one formatter. Any other file, and
// a header that does not tell its bits, gives nothing: the imaging
// component answers for it.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace gw {

struct PictureFacts {
  std::int64_t width = 0;
  std::int64_t height = 0;
  int bitsPerPixel = 0;
};

enum class PictureKind { Bmp, Png, Jpeg, Gif, WebP, Ico };

// Up to length bytes of the file from offset at (fewer at its end).
using ReadAt = std::function<std::vector<unsigned char>(std::int64_t at, std::size_t length)>;

// The header of a file known to be of that kind (bits 0 when it does not
// tell them); nothing when it is too short or makes no sense.
std::optional<PictureFacts> readPictureHeader(PictureKind kind, const ReadAt& read);

// Recognises the kind from the file's first bytes, as the imaging
// component does, and reads its header: nothing for any other kind and
// for a header that does not tell its bits. The size is the upright
// picture's where EXIF data asks for it to be turned (JPEG, PNG, WebP).
// Reads from the open regular file fd with pread (its offset is left alone).
std::optional<PictureFacts> readPictureHeader(int fd);

}  // namespace gw
