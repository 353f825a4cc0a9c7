#include "imaging/headers/PictureHeader.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "icons/resources/ByteReader.h"
#include "imaging/headers/ExifOrientation.h"

namespace gw {

namespace {

// The bytes of the start of a file the headers are read from: the GIF
// reader looks for the first image's colour table within them.
constexpr std::size_t kHeadBytes = 4096;

// Up to length bytes of the file from at.
std::vector<unsigned char> preadAt(int fd, std::int64_t at, std::size_t length) {
  std::vector<unsigned char> bytes(length);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd, bytes.data() + got, length - got, off_t(at + std::int64_t(got)));
    if (n <= 0) break;
    got += std::size_t(n);
  }
  bytes.resize(got);
  return bytes;
}

ByteReader over(const std::vector<unsigned char>& bytes) {
  return ByteReader(bytes.data(), std::int64_t(bytes.size()));
}

std::uint32_t be32(const ByteReader& h, std::int64_t at) {
  return std::uint32_t(h.u8(at)) << 24 | std::uint32_t(h.u8(at + 1)) << 16 | std::uint32_t(h.u8(at + 2)) << 8 |
         h.u8(at + 3);
}
int be16(const ByteReader& h, std::int64_t at) { return h.u8(at) << 8 | h.u8(at + 1); }

bool startsWith(const ByteReader& h, const char* signature, std::int64_t length, std::int64_t at = 0) {
  return h.has(at, length) && std::memcmp(h.at(at), signature, std::size_t(length)) == 0;
}

std::optional<PictureFacts> bmpHeader(const ByteReader& h) {
  if (h.size() < 26) return std::nullopt;
  if (h.u32(14) == 12) return PictureFacts{h.u16(18), h.u16(20), h.u16(24)};
  if (h.size() < 30) return std::nullopt;
  return PictureFacts{h.i32(18), std::llabs(std::int64_t(h.i32(22))), h.u16(28)};
}

std::optional<PictureFacts> pngHeader(const ByteReader& h) {
  if (h.size() < 26 || !startsWith(h, "IHDR", 4, 12)) return std::nullopt;
  int samples = 1;
  switch (h.u8(25)) {
    case 0: samples = 1; break;  // grey
    case 2: samples = 3; break;  // RGB
    case 3: samples = 1; break;  // palette
    case 4: samples = 2; break;  // grey and alpha
    case 6: samples = 4; break;  // RGBA
    default: return std::nullopt;
  }
  return PictureFacts{be32(h, 16), be32(h, 20), h.u8(24) * samples};
}

std::optional<PictureFacts> gifHeader(const ByteReader& h) {
  if (h.size() < 13) return std::nullopt;
  PictureFacts facts{h.u16(6), h.u16(8), 8};
  const int packed = h.u8(10);
  if (packed & 0x80) {
    facts.bitsPerPixel = (packed & 7) + 1;
    return facts;
  }
  // No global colour table: the first image's local table tells.
  std::int64_t at = 13;
  while (at < h.size()) {
    const int block = h.u8(at);
    if (block == 0x2C) {
      const int local = h.u8(at + 9);
      if (local & 0x80) facts.bitsPerPixel = (local & 7) + 1;
      break;
    }
    if (block != 0x21) break;
    at += 2;
    while (at < h.size() && h.u8(at) != 0) at += h.u8(at) + 1;
    ++at;
  }
  return facts;
}

std::optional<PictureFacts> jpegHeader(const ReadAt& readAt) {
  // Walk the marker segments up to the first start-of-frame.
  std::int64_t at = 2;
  for (int guard = 0; guard < 1000; ++guard) {
    const std::vector<unsigned char> bytes = readAt(at, 10);
    const ByteReader marker = over(bytes);
    if (marker.size() < 4 || marker.u8(0) != 0xFF) return std::nullopt;
    const int code = marker.u8(1);
    if (code == 0xFF) {
      ++at;
      continue;
    }
    const int length = be16(marker, 2);
    const bool startOfFrame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (startOfFrame) {
      if (marker.size() < 10) return std::nullopt;
      return PictureFacts{be16(marker, 7), be16(marker, 5), marker.u8(4) * marker.u8(9)};
    }
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

int bitsForColourCount(int colours) {
  if (colours <= 2) return 1;
  if (colours <= 16) return 4;
  return 8;
}

std::optional<PictureFacts> icoHeader(const ByteReader& h, const ReadAt& readAt) {
  if (h.size() < 22) return std::nullopt;
  const int width = h.u8(6) == 0 ? 256 : h.u8(6);
  const int height = h.u8(7) == 0 ? 256 : h.u8(7);
  int bits = h.u16(12);
  if (bits == 0) {
    // Older icons leave the entry's depth at 0: the image's own header tells.
    const std::vector<unsigned char> bytes = readAt(h.u32(18), 26);
    const ByteReader image = over(bytes);
    if (startsWith(image, "\x89PNG", 4)) {
      if (image.size() >= 26) bits = image.u8(24) * (image.u8(25) == 6 ? 4 : image.u8(25) == 2 ? 3 : 1);
    } else {
      bits = image.u16(14);
    }
    if (bits == 0) bits = h.u8(8) == 0 ? 8 : bitsForColourCount(h.u8(8));
  }
  return PictureFacts{width, height, bits};
}

std::optional<PictureFacts> webpHeader(const ByteReader& h) {
  if (h.size() < 30) return std::nullopt;
  if (startsWith(h, "VP8 ", 4, 12))  // lossy: 14-bit sizes after the start code
    return PictureFacts{h.u16(26) & 0x3FFF, h.u16(28) & 0x3FFF, 24};
  if (startsWith(h, "VP8L", 4, 12)) {
    const std::uint32_t bits = h.u32(21);
    return PictureFacts{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1, (bits >> 28) & 1 ? 32 : 24};
  }
  if (startsWith(h, "VP8X", 4, 12)) {
    const std::int64_t width = std::int64_t(h.u8(24) | h.u8(25) << 8 | h.u8(26) << 16) + 1;
    const std::int64_t height = std::int64_t(h.u8(27) | h.u8(28) << 8 | h.u8(29) << 16) + 1;
    return PictureFacts{width, height, (h.u8(20) & 0x10) ? 32 : 24};
  }
  return std::nullopt;
}

// An icon directory as the imaging component recognises one: the first
// entry's reserved byte 0 and its data past the directory.
bool looksLikeIco(const ByteReader& h) {
  if (h.size() < 22 || h.u16(0) != 0 || h.u16(2) != 1) return false;
  const int count = h.u16(4);
  return count > 0 && h.u8(9) == 0 && h.u32(18) >= std::uint32_t(6 + 16 * count);
}

// The kinds whose EXIF data may ask for the picture to be turned.
bool carriesOrientation(PictureKind kind) {
  return kind == PictureKind::Png || kind == PictureKind::Jpeg || kind == PictureKind::WebP;
}

// The open file as the orientation reader reads it: pread, offset left alone.
imaging::ByteSource byteSourceOf(int fd) {
  return [fd](std::uint64_t offset, std::uint8_t* into, std::size_t length) -> std::size_t {
    if (offset > std::uint64_t(std::numeric_limits<off_t>::max())) return 0;
    const ssize_t got = ::pread(fd, into, length, off_t(offset));
    return got > 0 ? std::size_t(got) : 0;
  };
}

// The header of that kind from its first bytes, head, read already.
std::optional<PictureFacts> headerOfKind(PictureKind kind, const ByteReader& head, const ReadAt& read) {
  switch (kind) {
    case PictureKind::Bmp: return bmpHeader(head);
    case PictureKind::Png: return pngHeader(head);
    case PictureKind::Jpeg: return jpegHeader(read);
    case PictureKind::Gif: return gifHeader(head);
    case PictureKind::WebP: return webpHeader(head);
    case PictureKind::Ico: return icoHeader(head, read);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureFacts> readPictureHeader(PictureKind kind, const ReadAt& read) {
  const std::vector<unsigned char> bytes = read(0, kHeadBytes);
  return headerOfKind(kind, over(bytes), read);
}

std::optional<PictureFacts> readPictureHeader(int fd) {
  // The signatures in the order the imaging component tests them; the
  // formats read from a header here never share a first byte with those
  // tested between them.
  const std::vector<unsigned char> bytes = preadAt(fd, 0, kHeadBytes);
  const ByteReader head = over(bytes);
  std::optional<PictureKind> kind;
  if (startsWith(head, "BM", 2) && head.size() >= 26)
    kind = PictureKind::Bmp;
  else if (startsWith(head, "\x89PNG\r\n\x1a\n", 8))
    kind = PictureKind::Png;
  else if (startsWith(head, "\xFF\xD8\xFF", 3))
    kind = PictureKind::Jpeg;
  else if (startsWith(head, "GIF87a", 6) || startsWith(head, "GIF89a", 6))
    kind = PictureKind::Gif;
  else if (looksLikeIco(head))
    kind = PictureKind::Ico;
  else if (startsWith(head, "RIFF", 4) && startsWith(head, "WEBP", 4, 8))
    kind = PictureKind::WebP;
  if (!kind) return std::nullopt;
  std::optional<PictureFacts> facts =
      headerOfKind(*kind, head, [fd](std::int64_t at, std::size_t length) { return preadAt(fd, at, length); });
  if (!facts || facts->bitsPerPixel <= 0) return std::nullopt;
  // The size is the upright picture's, as the imaging component gives it.
  if (carriesOrientation(*kind) && imaging::exchangesSides(imaging::exifOrientationOf(byteSourceOf(fd))))
    std::swap(facts->width, facts->height);
  return facts;
}

}  // namespace gw
