#include "imaging/headers/ExifOrientation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include "imaging/headers/TiffDirectory.h"

namespace gw::imaging {

namespace {

// Bounds on the walks through a file's segments and chunks: far more than
// any real file holds, so that a file cannot make the search go on without end.
constexpr int kMostSegments = 1024;
constexpr int kMostChunks = 1 << 16;
constexpr std::uint16_t kOrientationTag = 0x0112;

std::uint32_t be16(const std::uint8_t* b) { return std::uint32_t(b[0]) << 8 | b[1]; }
std::uint32_t be32(const std::uint8_t* b) { return be16(b) << 16 | be16(b + 2); }
std::uint32_t le16(const std::uint8_t* b) { return std::uint32_t(b[1]) << 8 | b[0]; }
std::uint32_t le32(const std::uint8_t* b) { return le16(b + 2) << 16 | le16(b); }

ExifOrientation orientationOfTiff(const ByteSource& source, std::uint64_t at, std::uint64_t size) {
  const std::optional<std::uint32_t> value = firstTiffValue(source, at, size, kOrientationTag);
  return value && *value >= 1 && *value <= 8 ? ExifOrientation(*value) : ExifOrientation::Upright;
}

// EXIF data: a TIFF structure, in some files after an "Exif\0\0" prefix.
ExifOrientation orientationOfExif(const ByteSource& source, std::uint64_t at, std::uint64_t size) {
  std::array<std::uint8_t, 6> prefix{};
  const ByteWindow exif(source, at, size);
  if (exif.read(0, prefix.data(), prefix.size()) && std::memcmp(prefix.data(), "Exif\0\0", 6) == 0)
    return size >= 6 ? orientationOfTiff(source, at + 6, size - 6) : ExifOrientation::Upright;
  return orientationOfTiff(source, at, size);
}

// The first APP1 segment holding EXIF data, among the segments before the scan.
ExifOrientation orientationOfJpeg(const ByteSource& source) {
  const ByteWindow file(source, 0, kUnboundedTiff);
  std::uint64_t at = 2;
  for (int segment = 0; segment < kMostSegments; ++segment) {
    std::array<std::uint8_t, 4> marker{};
    if (!file.read(at, marker.data(), marker.size()) || marker[0] != 0xFF) return ExifOrientation::Upright;
    const std::uint8_t code = marker[1];
    if (code == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {  // markers without a length
      at += 2;
      continue;
    }
    if (code == 0xDA || code == 0xD9) return ExifOrientation::Upright;  // the scan or the end: no more metadata
    const std::uint32_t length = be16(&marker[2]);
    if (length < 2) return ExifOrientation::Upright;
    if (code == 0xE1 && length >= 8) {
      std::array<std::uint8_t, 6> prefix{};
      if (file.read(at + 4, prefix.data(), prefix.size()) && std::memcmp(prefix.data(), "Exif\0\0", 6) == 0)
        return orientationOfTiff(source, at + 10, length - 8);
    }
    at += 2 + length;
  }
  return ExifOrientation::Upright;
}

// The eXIf chunk, wherever it is among the chunks.
ExifOrientation orientationOfPng(const ByteSource& source) {
  const ByteWindow file(source, 0, kUnboundedTiff);
  std::uint64_t at = 8;
  for (int chunk = 0; chunk < kMostChunks; ++chunk) {
    std::array<std::uint8_t, 8> head{};
    if (!file.read(at, head.data(), head.size())) return ExifOrientation::Upright;
    const std::uint32_t length = be32(head.data());
    if (std::memcmp(&head[4], "eXIf", 4) == 0) return orientationOfExif(source, at + 8, length);
    if (std::memcmp(&head[4], "IEND", 4) == 0) return ExifOrientation::Upright;
    at += 12 + std::uint64_t(length);  // length, type, data and CRC
  }
  return ExifOrientation::Upright;
}

// The EXIF chunk of the RIFF container, within the RIFF's own size.
ExifOrientation orientationOfWebp(const ByteSource& source, std::uint32_t riffSize) {
  const ByteWindow file(source, 0, std::uint64_t(riffSize) + 8);
  std::uint64_t at = 12;
  for (int chunk = 0; chunk < kMostChunks; ++chunk) {
    std::array<std::uint8_t, 8> head{};
    if (!file.read(at, head.data(), head.size())) return ExifOrientation::Upright;
    const std::uint32_t length = le32(&head[4]);
    if (std::memcmp(head.data(), "EXIF", 4) == 0) return orientationOfExif(source, at + 8, length);
    at += 8 + std::uint64_t(length) + (length & 1);  // chunks are padded to an even length
  }
  return ExifOrientation::Upright;
}

}  // namespace

ExifOrientation exifOrientationOf(const ByteSource& source) {
  std::array<std::uint8_t, 12> head{};
  const std::size_t got = source(0, head.data(), head.size());
  if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return orientationOfJpeg(source);
  if (got >= 8 && std::memcmp(head.data(), "\x89PNG\r\n\x1A\n", 8) == 0) return orientationOfPng(source);
  if (got >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(&head[8], "WEBP", 4) == 0)
    return orientationOfWebp(source, le32(&head[4]));
  if (got >= 4 && (std::memcmp(head.data(), "II*\0", 4) == 0 || std::memcmp(head.data(), "MM\0*", 4) == 0 ||
                   std::memcmp(head.data(), "II+\0", 4) == 0 || std::memcmp(head.data(), "MM\0+", 4) == 0))
    return orientationOfTiff(source, 0, kUnboundedTiff);
  return ExifOrientation::Upright;
}

ExifOrientation exifOrientationOf(const std::uint8_t* data, std::size_t size) {
  return exifOrientationOf([data, size](std::uint64_t offset, std::uint8_t* into, std::size_t length) -> std::size_t {
    if (data == nullptr || offset >= size) return 0;
    const std::size_t count = std::min<std::uint64_t>(length, size - offset);
    std::memcpy(into, data + offset, count);
    return count;
  });
}

}  // namespace gw::imaging
