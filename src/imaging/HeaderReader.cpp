/*
 * Finds a picture's stored size and depth by reading a few bytes from the device. readStoredHeader
 * picks a reader by kind: some formats are parsed here at fixed offsets, some go through
 * sharedHeader to readPictureHeader, and the text pixmaps have their own functions. The readers
 * defined here fetch bytes with readAt, which seeks first, so none depends on where an earlier
 * call left the device.
 */
#include "imaging/HeaderReader.h"

#include <algorithm>
#include <cstdlib>

#include "imaging/ByteOrder.h"
#include "imaging/headers/PictureHeader.h"
#include "imaging/TextPixmapHeaders.h"

namespace gw::imaging {

namespace {

// Gives an empty array when the seek fails and a short one at the end of the data, so callers
// check the size before they use an offset.
QByteArray readAt(QIODevice& device, qint64 at, qint64 length) {
  if (!device.seek(at)) return {};
  return device.read(length);
}

std::optional<HeaderFacts> pcxHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 128);
  if (h.size() < 128) return std::nullopt;
  // The header stores the first and last column, both inside the picture: 0 to 639 is 640 wide.
  const qint64 width = qint64(le16(h, 8)) - le16(h, 4) + 1;
  const qint64 height = qint64(le16(h, 10)) - le16(h, 6) + 1;
  // Bits per plane times planes: 8 x 3 = 24.
  return HeaderFacts{width, height, quint8(h[3]) * quint8(h[65])};
}

std::optional<HeaderFacts> sunHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 32);
  if (h.size() < 32) return std::nullopt;
  return HeaderFacts{be32(h, 4), be32(h, 8), int(be32(h, 12))};
}

std::optional<HeaderFacts> psdHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 26);
  if (h.size() < 26) return std::nullopt;
  const int channels = be16(h, 12);
  const int depth = be16(h, 22);
  int bits = depth;
  switch (be16(h, 24)) {
    case 0: bits = 1; break;  // bitmap
    case 2: bits = 8; break;  // indexed
    case 1:
    case 8: bits = depth; break;  // grey, duotone
    // Channels past the fourth are not counted: 8 bits with 5 channels give 8 x 4 = 32.
    case 3: bits = depth * qBound(3, channels, 4); break;
    case 4: bits = depth * 4; break;  // CMYK
    default: break;
  }
  return HeaderFacts{be32(h, 18), be32(h, 14), bits};
}

std::optional<HeaderFacts> tgaHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 18);
  if (h.size() < 18) return std::nullopt;
  const int bits = quint8(h[16]);
  // 15-bit pixels take two bytes each, so they count as 16.
  return HeaderFacts{le16(h, 12), le16(h, 14), bits == 15 ? 16 : bits};
}

// The largest picture of an Apple icon, from the types of its entries; the
// walk stops at the first entry that does not fit in the file.
std::optional<HeaderFacts> icnsHeader(QIODevice& device) {
  struct Type {
    const char* name;
    int side;
  };
  static constexpr Type kTypes[] = {{"icp4", 16},  {"is32", 16},  {"ic04", 16},  {"icp5", 32},  {"il32", 32},
                                    {"ic05", 32},  {"ic11", 32},  {"ih32", 48},  {"icp6", 64},  {"ic12", 64},
                                    {"ic07", 128}, {"it32", 128}, {"ic08", 256}, {"ic13", 256}, {"ic09", 512},
                                    {"ic14", 512}, {"ic10", 1024}};
  const qint64 size = device.size();
  int largest = 0;
  qint64 at = 8;
  for (int entries = 0; at + 8 <= size && entries < 1024; ++entries) {
    const QByteArray header = readAt(device, at, 8);
    if (header.size() < 8) break;
    const qint64 length = be32(header, 4);
    // The length counts the entry's own 8-byte header, so an entry at 8 with length 100 puts the
    // next at 108. A length under 8 would leave the walk standing still or inside the same header.
    if (length < 8 || length > size - at) break;
    for (const Type& type : kTypes)
      if (header.startsWith(type.name)) largest = std::max(largest, type.side);
    at += length;
  }
  if (largest == 0) return std::nullopt;
  return HeaderFacts{largest, largest, 32};
}

// The header readers shared with the launcher (imaging/headers), over the device.
std::optional<HeaderFacts> sharedHeader(PictureKind kind, QIODevice& device) {
  const std::optional<PictureFacts> facts = readPictureHeader(kind, [&device](std::int64_t at, std::size_t length) {
    const QByteArray bytes = readAt(device, at, qint64(length));
    return std::vector<unsigned char>(bytes.cbegin(), bytes.cend());
  });
  if (!facts) return std::nullopt;
  return HeaderFacts{facts->width, facts->height, facts->bitsPerPixel};
}

}  // namespace

int bitsForColourCount(qint64 colours) {
  // There is no step for 2 bits: 3 colours give 4, 17 give 8. Counts above 256 also give 8.
  if (colours <= 2) return 1;
  if (colours <= 16) return 4;
  return 8;
}

std::optional<HeaderFacts> readStoredHeader(ImageKind kind, QIODevice& device) {
  switch (kind) {
    case ImageKind::Bmp: return sharedHeader(PictureKind::Bmp, device);
    case ImageKind::Png: return sharedHeader(PictureKind::Png, device);
    case ImageKind::Gif: return sharedHeader(PictureKind::Gif, device);
    case ImageKind::Jpeg: return sharedHeader(PictureKind::Jpeg, device);
    case ImageKind::Pcx: return pcxHeader(device);
    case ImageKind::SunRaster: return sunHeader(device);
    case ImageKind::Psd: return psdHeader(device);
    case ImageKind::Tga: return tgaHeader(device);
    case ImageKind::WebP: return sharedHeader(PictureKind::WebP, device);
    case ImageKind::Icns: return icnsHeader(device);
    case ImageKind::Xpm: return xpmHeader(device);
    case ImageKind::Xbm: return xbmHeader(device);
    case ImageKind::Ico:
    case ImageKind::Cur: return sharedHeader(PictureKind::Ico, device);
    // Callers get the same nullopt for a kind without a reader here and for a header that could
    // not be read.
    default: return std::nullopt;
  }
}

}  // namespace gw::imaging
