#include "imaging/FormatDetector.h"

#include "imaging/ByteOrder.h"

#include <QList>
#include <algorithm>

namespace gw::imaging {

namespace {

bool startsWith(const QByteArray& head, const char* signature, int length, int at = 0) {
  return head.size() >= at + length && std::memcmp(head.constData() + at, signature, size_t(length)) == 0;
}

bool looksLikeIco(const QByteArray& head, int type) {
  if (head.size() < 22 || le16(head, 0) != 0 || le16(head, 2) != type) return false;
  const int count = le16(head, 4);
  // The first entry: reserved byte 0, a data offset past the directory.
  return count > 0 && quint8(head[9]) == 0 && le32(head, 18) >= quint32(6 + 16 * count);
}

bool looksLikePcx(const QByteArray& head) {
  if (head.size() < 128 || quint8(head[0]) != 0x0A) return false;
  const int version = quint8(head[1]);
  const int encoding = quint8(head[2]);
  const int bits = quint8(head[3]);
  const int planes = quint8(head[65]);
  return (version <= 5 && version != 1) && encoding <= 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8) &&
         planes >= 1 && planes <= 4;
}

bool looksLikePnm(const QByteArray& head) {
  return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
         (head[2] == ' ' || head[2] == '\n' || head[2] == '\r' || head[2] == '\t' || head[2] == '#');
}

bool looksLikeCals(const QByteArray& head) {
  return startsWith(head, "srcdocid:", 9) || startsWith(head, "rorient:", 8) || startsWith(head, "version: MIL", 12);
}

bool looksLikePict(const QByteArray& head) {
  // After the 512-byte file header: size, frame, then the version opcode.
  if (head.size() < 528) return false;
  return (quint8(head[522]) == 0x00 && quint8(head[523]) == 0x11 && quint8(head[524]) == 0x02 &&
          quint8(head[525]) == 0xFF) ||
         (quint8(head[522]) == 0x11 && quint8(head[523]) == 0x01);
}

bool looksLikeTga(const QByteArray& head) {
  if (head.size() < 18) return false;
  const int colorMapType = quint8(head[1]);
  const int imageType = quint8(head[2]);
  const int bits = quint8(head[16]);
  const bool typeOk =
      imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 || imageType == 11;
  return colorMapType <= 1 && typeOk && (bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32) &&
         le16(head, 12) > 0 && le16(head, 14) > 0;
}

bool looksLikeMacPaint(const QByteArray& head) {
  // A bare MacPaint file starts with its version (0, 2 or 3); one with a
  // MacBinary header holds the type "PNTG" at offset 65.
  if (startsWith(head, "PNTG", 4, 65)) return true;
  if (head.size() < 512) return false;
  const quint32 version = be32(head, 0);
  return version == 0 || version == 2 || version == 3;
}

bool looksLikeGemImage(const QByteArray& head) {
  if (head.size() < 16) return false;
  const int version = be16(head, 0);
  const int headerWords = be16(head, 2);
  const int planes = be16(head, 4);
  const int patternLength = be16(head, 6);
  return version <= 3 && headerWords >= 8 && headerWords <= 2048 && planes >= 1 && planes <= 8 && patternLength >= 1 &&
         patternLength <= 8 && be16(head, 12) > 0 && be16(head, 14) > 0;
}

// An ISO base media file (HEIF, AVIF, MP4, QuickTime) whose brands name a
// still-image format: the major brand, else the compatible ones.
ImageKind heifKind(const QByteArray& head) {
  if (!startsWith(head, "ftyp", 4, 4)) return ImageKind::Unknown;
  const qint64 boxSize = be32(head, 0);
  const qint64 end = std::min<qint64>(boxSize, head.size());
  QList<QByteArray> brands{head.mid(8, 4)};
  for (qint64 at = 16; at + 4 <= end; at += 4) brands.append(head.mid(at, 4));
  for (const QByteArray& brand : brands) {
    if (brand == "avif" || brand == "avis") return ImageKind::Avif;
    if (brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" || brand == "hevc" || brand == "hevx")
      return ImageKind::Heif;
  }
  return ImageKind::Unknown;
}

// A text document whose root is <svg>: markup (after a byte-order mark
// and blanks) that names the element in the bytes seen.
bool looksLikeSvg(const QByteArray& head) {
  qsizetype at = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (at < head.size() && (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n')) ++at;
  return at < head.size() && head[at] == '<' && head.indexOf("<svg", at) >= 0;
}

bool looksLikeXbm(const QByteArray& head) {
  return head.startsWith("#define") && head.contains("_width") && head.contains("_height");
}

bool looksLikeSgi(const QByteArray& head) {
  if (head.size() < 512 || be16(head, 0) != 474) return false;
  const int storage = quint8(head[2]);
  const int bytesPerChannel = quint8(head[3]);
  const int dimension = be16(head, 4);
  const int channels = be16(head, 10);
  return storage <= 1 && (bytesPerChannel == 1 || bytesPerChannel == 2) && dimension >= 1 && dimension <= 3 &&
         be16(head, 6) > 0 && (dimension == 1 || be16(head, 8) > 0) &&
         (dimension < 3 || (channels >= 1 && channels <= 4));
}

// The multi-page PCX directory: its magic, then the offset of the first
// page, which must lie past the directory's first entry.
bool looksLikeDcx(const QByteArray& head) {
  return head.size() >= 8 && le32(head, 0) == 987654321u && le32(head, 4) >= 8;
}

bool isOneOf(const QString& extension, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (extension == QLatin1String(name)) return true;
  return false;
}

}  // namespace

ImageKind detectKind(const QByteArray& head, const QString& extension) {
  if (startsWith(head, "BM", 2) && head.size() >= 26) return ImageKind::Bmp;
  if (startsWith(head, "\x89PNG\r\n\x1a\n", 8)) return ImageKind::Png;
  if (startsWith(head, "\xFF\xD8\xFF", 3)) return ImageKind::Jpeg;
  if (startsWith(head, "GIF87a", 6) || startsWith(head, "GIF89a", 6)) return ImageKind::Gif;
  if (startsWith(head, "II*\0", 4) || startsWith(head, "MM\0*", 4) || startsWith(head, "II+\0", 4) ||
      startsWith(head, "MM\0+", 4))
    return ImageKind::Tiff;
  if (looksLikeIco(head, 1)) return ImageKind::Ico;
  if (looksLikeIco(head, 2)) return ImageKind::Cur;
  if (startsWith(head, "8BPS", 4)) return ImageKind::Psd;
  if (startsWith(head, "\x59\xA6\x6A\x95", 4)) return ImageKind::SunRaster;
  if (startsWith(head, "\xFFWPC", 4)) return ImageKind::Wpg;
  if (startsWith(head, "DanM", 4) || startsWith(head, "LinS", 4)) return ImageKind::MsPaint;
  if (startsWith(head, "\xD7\xCD\xC6\x9A", 4) || startsWith(head, "\x01\x00\x09\x00\x00\x03", 6) ||
      startsWith(head, "\x02\x00\x09\x00\x00\x03", 6))
    return ImageKind::Wmf;
  if (startsWith(head, "\xC5\xD0\xD3\xC6", 4)) return ImageKind::EpsWithPreview;
  if (startsWith(head, "RIFF", 4) && startsWith(head, "WEBP", 4, 8)) return ImageKind::WebP;
  if (looksLikePnm(head)) return ImageKind::Pnm;
  if (looksLikePcx(head)) return ImageKind::Pcx;
  if (startsWith(head, "PCD_IPI", 7, 2048)) return ImageKind::PhotoCd;
  if (looksLikeCals(head)) return ImageKind::Cals;
  if (looksLikePict(head)) return ImageKind::Pict;
  if (const ImageKind heif = heifKind(head); heif != ImageKind::Unknown) return heif;
  if (startsWith(head, "\x00\x00\x00\x0CjP  \r\n\x87\n", 12)) return ImageKind::Jp2;
  if (startsWith(head, "\xFF\x4F\xFF\x51", 4)) return ImageKind::J2k;
  if (startsWith(head, "icns", 4) && be32(head, 4) >= 8) return ImageKind::Icns;
  if (startsWith(head, "/* XPM */", 9)) return ImageKind::Xpm;
  if (looksLikeXbm(head)) return ImageKind::Xbm;
  if (looksLikeSgi(head)) return ImageKind::Sgi;
  if (looksLikeDcx(head)) return ImageKind::Dcx;
  if (looksLikeSvg(head)) return ImageKind::Svg;

  // Recognised, but nothing here decodes them: PostScript without a preview
  // (it needs an interpreter), video, FlashPix and other compound files.
  if (startsWith(head, "%!PS", 4) || (startsWith(head, "RIFF", 4) && startsWith(head, "AVI ", 4, 8)) ||
      startsWith(head, "\x00\x00\x01\xBA", 4) || startsWith(head, "\x00\x00\x01\xB3", 4) ||
      startsWith(head, "ftyp", 4, 4) || startsWith(head, "moov", 4, 4) || startsWith(head, "mdat", 4, 4) ||
      startsWith(head, "\xD0\xCF\x11\xE0", 4))
    return ImageKind::Unsupported;

  // Formats without a signature: the extension says which, the header must agree.
  if (extension == QLatin1String("tga") && looksLikeTga(head)) return ImageKind::Tga;
  if (isOneOf(extension, {"mac", "pntg", "pnt"}) && looksLikeMacPaint(head)) return ImageKind::MacPaint;
  if (extension == QLatin1String("img") && looksLikeGemImage(head)) return ImageKind::GemImage;
  if (isOneOf(extension, {"fax", "g3"}) && !head.isEmpty()) return ImageKind::Fax;
  // A compressed SVG shows nothing of its markup before it is inflated.
  if (isOneOf(extension, {"svgz", "svg"}) && startsWith(head, "\x1F\x8B", 2)) return ImageKind::Svgz;
  // A document whose <svg> root comes after more than the bytes seen.
  if (extension == QLatin1String("svg") && head.trimmed().startsWith('<')) return ImageKind::Svg;

  if (isOneOf(extension, {"avi", "mpg", "mpeg", "mov", "fpx", "ica", "wfx", "cmp", "tbw", "eps"}))
    return ImageKind::Unsupported;
  return ImageKind::Unknown;
}

}  // namespace gw::imaging
