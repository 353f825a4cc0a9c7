/*
 * Builds an Apple icon file in memory from one source picture or from a ready set of sizes. The
 * first encodeIcns keeps the sizes the format holds and passes the resulting pictures to the
 * second, which writes the entries in ascending order of size. Sizes with a type in pngTypeOf are
 * stored as PNG; 48, which has none, becomes run-length coded colour planes and a separate mask.
 */
#include "imaging/IcnsWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/IconSizes.h"

namespace gw::imaging {

namespace {

constexpr int kEntryHeader = 8;
constexpr int kLongestLiteral = 128;
constexpr int kShortestRun = 3;
// The longest run the code byte can state: 0x80 + 130 - 3 = 0xFF.
constexpr int kLongestRun = 130;

const char* pngTypeOf(int side) {
  switch (side) {
    case 16: return "icp4";
    case 32: return "icp5";
    case 64: return "icp6";
    case 128: return "ic07";
    case 256: return "ic08";
    default: return nullptr;
  }
}

// The stored length covers the type and length fields too, so 100 data bytes are entered as 108.
void appendEntry(QByteArray& out, const char* type, const QByteArray& data) {
  out.append(type, 4);
  putBe32(out, quint32(kEntryHeader + data.size()));
  out.append(data);
}

// The format's run-length code: a byte below 0x80 copies that many plus
// one bytes, one from 0x80 repeats the next byte (value - 0x80 + 3) times.
void appendRuns(QByteArray& out, const QByteArray& channel) {
  qsizetype at = 0;
  QByteArray literal;
  const auto flush = [&] {
    if (literal.isEmpty()) return;
    out.append(char(literal.size() - 1));
    out.append(literal);
    literal.clear();
  };
  while (at < channel.size()) {
    qsizetype run = 1;
    while (at + run < channel.size() && run < kLongestRun && channel[at + run] == channel[at]) ++run;
    // Five equal bytes become 0x82 and the byte. Pending literals go out first to keep the order;
    // one or two equal bytes just join the literal.
    if (run >= kShortestRun) {
      flush();
      out.append(char(0x80 + run - kShortestRun));
      out.append(channel[at]);
      at += run;
      continue;
    }
    literal.append(channel[at++]);
    // 128 literals give the code 127, the last one below 0x80.
    if (literal.size() == kLongestLiteral) flush();
  }
  flush();
}

}  // namespace

const QList<int>& icnsSizes() {
  static const QList<int> sizes{16, 32, 48, 64, 128, 256};
  return sizes;
}

Outcome<QByteArray> encodeIcns(const QImage& source, const QList<int>& sizes) {
  if (source.isNull()) return Failure::of(err::InvalidPicture);
  QList<int> held;
  for (int side : icnsSizes())
    if (sizes.contains(side)) held.append(side);
  return encodeIcns(iconSetPicturesOf(source, held));
}

Outcome<QByteArray> encodeIcns(const IconSetPictures& pictures) {
  QByteArray entries;
  for (int side : icnsSizes()) {
    if (!pictures.contains(side)) continue;
    const QImage picture = pictures.value(side).convertToFormat(QImage::Format_ARGB32);
    // Later steps loop over side x side pixels, so a picture filed under the wrong size is
    // refused.
    if (picture.size() != QSize(side, side)) return Failure::of(err::InvalidPicture);
    if (const char* type = pngTypeOf(side)) {
      const Outcome<QByteArray> png = pngOfPicture(picture);
      if (!png) return png;
      appendEntry(entries, type, *png);
      continue;
    }
    // Un-premultiplied colour planes, each run-length coded, then the mask.
    QByteArray planes[3];
    QByteArray mask;
    for (int y = 0; y < side; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      for (int x = 0; x < side; ++x) {
        planes[0].append(char(qRed(line[x])));
        planes[1].append(char(qGreen(line[x])));
        planes[2].append(char(qBlue(line[x])));
        mask.append(char(qAlpha(line[x])));
      }
    }
    QByteArray rgb;
    for (const QByteArray& plane : planes) appendRuns(rgb, plane);
    appendEntry(entries, "ih32", rgb);
    // The mask goes in as it is, one byte per pixel: 48 x 48 = 2,304.
    appendEntry(entries, "h8mk", mask);
  }
  if (entries.isEmpty())
    return Failure::of(err::InvalidPropertyValue,
                       QStringLiteral("An Apple icon holds the sizes 16, 32, 48, 64, 128 and 256."));
  QByteArray out("icns", 4);
  putBe32(out, quint32(kEntryHeader + entries.size()));
  out.append(entries);
  return out;
}

}  // namespace gw::imaging
