#include "imaging/HeaderReader.h"

#include <algorithm>
#include <cstdlib>

#include "imaging/ByteOrder.h"
#include "imaging/TextPixmapHeaders.h"

namespace gw::imaging {

namespace {

QByteArray readAt(QIODevice& device, qint64 at, qint64 length) {
  if (!device.seek(at)) return {};
  return device.read(length);
}

std::optional<HeaderFacts> bmpHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 54);
  if (h.size() < 26) return std::nullopt;
  const quint32 infoSize = le32(h, 14);
  if (infoSize == 12) return HeaderFacts{le16(h, 18), le16(h, 20), le16(h, 24)};
  if (h.size() < 30) return std::nullopt;
  const qint64 height = std::llabs(qint64(qint32(le32(h, 22))));
  return HeaderFacts{qint32(le32(h, 18)), height, le16(h, 28)};
}

std::optional<HeaderFacts> pngHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 33);
  if (h.size() < 26 || h.mid(12, 4) != "IHDR") return std::nullopt;
  const int depth = quint8(h[24]);
  int samples = 1;
  switch (quint8(h[25])) {
    case 0: samples = 1; break;  // grey
    case 2: samples = 3; break;  // RGB
    case 3: samples = 1; break;  // palette
    case 4: samples = 2; break;  // grey and alpha
    case 6: samples = 4; break;  // RGBA
    default: return std::nullopt;
  }
  return HeaderFacts{be32(h, 16), be32(h, 20), depth * samples};
}

std::optional<HeaderFacts> gifHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 4096);
  if (h.size() < 13) return std::nullopt;
  HeaderFacts facts{le16(h, 6), le16(h, 8), 8};
  const int packed = quint8(h[10]);
  if (packed & 0x80) {
    facts.bitsPerPixel = (packed & 7) + 1;
    return facts;
  }
  // No global colour table: the first image's local table tells.
  qsizetype at = 13;
  while (at < h.size()) {
    const int block = quint8(h[at]);
    if (block == 0x2C) {
      const int local = int(byteAt(h, at + 9));
      if (local & 0x80) facts.bitsPerPixel = (local & 7) + 1;
      break;
    }
    if (block != 0x21) break;
    at += 2;
    while (at < h.size() && quint8(h[at]) != 0) at += quint8(h[at]) + 1;
    ++at;
  }
  return facts;
}

std::optional<HeaderFacts> jpegHeader(QIODevice& device) {
  // Walk the marker segments up to the first start-of-frame.
  qint64 at = 2;
  for (int guard = 0; guard < 1000; ++guard) {
    const QByteArray marker = readAt(device, at, 10);
    if (marker.size() < 4 || quint8(marker[0]) != 0xFF) return std::nullopt;
    const int code = quint8(marker[1]);
    if (code == 0xFF) {
      ++at;
      continue;
    }
    const int length = be16(marker, 2);
    const bool startOfFrame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (startOfFrame) {
      if (marker.size() < 10) return std::nullopt;
      return HeaderFacts{be16(marker, 7), be16(marker, 5), quint8(marker[4]) * quint8(marker[9])};
    }
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<HeaderFacts> pcxHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 128);
  if (h.size() < 128) return std::nullopt;
  const qint64 width = qint64(le16(h, 8)) - le16(h, 4) + 1;
  const qint64 height = qint64(le16(h, 10)) - le16(h, 6) + 1;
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
  return HeaderFacts{le16(h, 12), le16(h, 14), bits == 15 ? 16 : bits};
}

std::optional<HeaderFacts> icoHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 22);
  if (h.size() < 22) return std::nullopt;
  const int width = quint8(h[6]) == 0 ? 256 : quint8(h[6]);
  const int height = quint8(h[7]) == 0 ? 256 : quint8(h[7]);
  int bits = le16(h, 12);
  if (bits == 0) {
    // Older icons leave the entry's depth at 0: the image's own header tells.
    const QByteArray image = readAt(device, le32(h, 18), 26);
    if (image.startsWith("\x89PNG")) {
      if (image.size() >= 26) bits = quint8(image[24]) * (quint8(image[25]) == 6 ? 4 : quint8(image[25]) == 2 ? 3 : 1);
    } else {
      bits = le16(image, 14);
    }
    if (bits == 0) bits = quint8(h[8]) == 0 ? 8 : bitsForColourCount(quint8(h[8]));
  }
  return HeaderFacts{width, height, bits};
}

std::optional<HeaderFacts> webpHeader(QIODevice& device) {
  const QByteArray h = readAt(device, 0, 30);
  if (h.size() < 30) return std::nullopt;
  const QByteArray chunk = h.mid(12, 4);
  if (chunk == "VP8 ")  // lossy: 14-bit sizes after the start code
    return HeaderFacts{le16(h, 26) & 0x3FFF, le16(h, 28) & 0x3FFF, 24};
  if (chunk == "VP8L") {
    const quint32 bits = le32(h, 21);
    return HeaderFacts{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1, (bits >> 28) & 1 ? 32 : 24};
  }
  if (chunk == "VP8X") {
    const qint64 width = qint64(byteAt(h, 24) | byteAt(h, 25) << 8 | byteAt(h, 26) << 16) + 1;
    const qint64 height = qint64(byteAt(h, 27) | byteAt(h, 28) << 8 | byteAt(h, 29) << 16) + 1;
    return HeaderFacts{width, height, (byteAt(h, 20) & 0x10) ? 32 : 24};
  }
  return std::nullopt;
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
    if (length < 8 || length > size - at) break;
    for (const Type& type : kTypes)
      if (header.startsWith(type.name)) largest = std::max(largest, type.side);
    at += length;
  }
  if (largest == 0) return std::nullopt;
  return HeaderFacts{largest, largest, 32};
}

}  // namespace

int bitsForColourCount(qint64 colours) {
  if (colours <= 2) return 1;
  if (colours <= 16) return 4;
  return 8;
}

std::optional<HeaderFacts> readStoredHeader(ImageKind kind, QIODevice& device) {
  switch (kind) {
    case ImageKind::Bmp: return bmpHeader(device);
    case ImageKind::Png: return pngHeader(device);
    case ImageKind::Gif: return gifHeader(device);
    case ImageKind::Jpeg: return jpegHeader(device);
    case ImageKind::Pcx: return pcxHeader(device);
    case ImageKind::SunRaster: return sunHeader(device);
    case ImageKind::Psd: return psdHeader(device);
    case ImageKind::Tga: return tgaHeader(device);
    case ImageKind::WebP: return webpHeader(device);
    case ImageKind::Icns: return icnsHeader(device);
    case ImageKind::Xpm: return xpmHeader(device);
    case ImageKind::Xbm: return xbmHeader(device);
    case ImageKind::Ico:
    case ImageKind::Cur: return icoHeader(device);
    default: return std::nullopt;
  }
}

}  // namespace gw::imaging
