/*
 * Reads the preview out of DOS EPS binary files and writes such files. For reading, sectionsOf()
 * cuts the previews out by the offsets in the file's header; the TIFF is preferred, then the WMF,
 * and a file with neither gives NoCodec. For writing, encodeEps() makes a palette picture, stores
 * it both as PostScript text and as a TIFF, and joins the two behind a header of the same layout.
 */
#include "imaging/EpsCodec.h"

#include <QBuffer>
#include <QImageWriter>

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"
#include "imaging/MagickCodec.h"
#include "imaging/QtDecoder.h"

namespace gw::imaging {

namespace {

// Four signature bytes, three pairs of 32-bit offset and length (PostScript, WMF, TIFF) and a
// 16-bit checksum: 4 + 24 + 2.
constexpr int kDosHeaderBytes = 30;

struct Sections {
  QByteArray tiff;
  QByteArray wmf;
};

// Gives nullopt if the data is no DOS EPS file. A preview that is absent or reaches past the end
// of the data comes back as an empty array instead.
std::optional<Sections> sectionsOf(const QByteArray& data) {
  if (data.size() < kDosHeaderBytes || !data.startsWith("\xC5\xD0\xD3\xC6")) return std::nullopt;
  auto section = [&](qsizetype offsetAt) {
    // Held in 64 bits so that the sum of two large 32-bit fields cannot wrap round and pass the
    // check against the size.
    const qint64 offset = le32(data, offsetAt);
    const qint64 length = le32(data, offsetAt + 4);
    if (offset == 0 || length == 0 || offset + length > data.size()) return QByteArray();
    return data.mid(offset, length);
  };
  return Sections{section(20), section(12)};
}

// Two digits per byte, so a perLine of 36 gives lines of 72 characters. It must be above 0, or the
// loop would not advance.
QByteArray hexOf(const QByteArray& bytes, int perLine) {
  QByteArray out;
  const QByteArray hex = bytes.toHex();
  for (qsizetype i = 0; i < hex.size(); i += perLine * 2) {
    out.append(hex.mid(i, perLine * 2));
    out.append('\n');
  }
  return out;
}

QByteArray postScriptOf(const QImage& pixels) {
  const int width = pixels.width();
  const int height = pixels.height();
  QByteArray palette;
  for (QRgb colour : pixels.colorTable()) {
    palette.append(char(qRed(colour)));
    palette.append(char(qGreen(colour)));
    palette.append(char(qBlue(colour)));
  }
  QByteArray data;
  data.reserve(qsizetype(width) * height);
  // Takes one byte per pixel and leaves out the row padding: of a 5 pixel wide row, 5 of its 8
  // bytes.
  for (int y = 0; y < height; ++y) data.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), width);

  QByteArray ps;
  ps += "%!PS-Adobe-3.0 EPSF-3.0\n";
  ps += "%%Creator: Glyphwork 95\n";
  ps += "%%BoundingBox: 0 0 " + QByteArray::number(width) + ' ' + QByteArray::number(height) + '\n';
  ps += "%%LanguageLevel: 2\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n";
  ps += "gsave\n" + QByteArray::number(width) + ' ' + QByteArray::number(height) + " scale\n";
  ps += "[/Indexed /DeviceRGB 255 <\n" + hexOf(palette, 32) + ">] setcolorspace\n";
  // The matrix turns the picture over, as PostScript counts y upwards and the rows run downwards.
  // At height 100 the top, y = 1, maps to row -100 + 100 = 0.
  ps += "<< /ImageType 1 /Width " + QByteArray::number(width) + " /Height " + QByteArray::number(height) +
        " /BitsPerComponent 8 /Decode [0 255] /ImageMatrix [" + QByteArray::number(width) + " 0 0 -" +
        QByteArray::number(height) + " 0 " + QByteArray::number(height) +
        "] /DataSource currentfile /ASCIIHexDecode filter >>\nimage\n";
  ps += hexOf(data, 36);
  // The > ends the hex data, after which the interpreter reads program text again.
  ps += ">\ngrestore\nshowpage\n%%EOF\n";
  return ps;
}

}  // namespace

Outcome<HeaderFacts> epsPreviewHeader(const QByteArray& data) {
  const std::optional<Sections> sections = sectionsOf(data);
  if (!sections) return Failure::of(err::NotAnImage);
  if (!sections->tiff.isEmpty()) {
    // QBuffer wants an array it may change, and the sections are const. The copy shares its bytes.
    QByteArray tiff = sections->tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::ReadOnly);
    return probeWithQt(buffer, "tiff");
  }
  if (!sections->wmf.isEmpty()) return pingWithMagick(sections->wmf, "WMF");
  return Failure::of(err::NoCodec);  // PostScript only: it would need an interpreter
}

Outcome<QImage> decodeEpsPreview(const QByteArray& data) {
  const std::optional<Sections> sections = sectionsOf(data);
  if (!sections) return Failure::of(err::NotAnImage);
  if (!sections->tiff.isEmpty()) {
    QByteArray tiff = sections->tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::ReadOnly);
    return decodeWithQt(buffer, "tiff");
  }
  if (!sections->wmf.isEmpty()) return decodeWithMagick(sections->wmf, "WMF");
  return Failure::of(err::NoCodec);
}

Outcome<QByteArray> encodeEps(const QImage& image, int bits) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (bits != 8) return Failure::of(err::InvalidPropertyValue);
  const QImage pixels = toPaletteImage(image, 8);
  const QByteArray postScript = postScriptOf(pixels);

  QByteArray preview;
  QBuffer buffer(&preview);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "tiff");
  writer.setCompression(1);  // LZW
  if (!writer.write(pixels)) return Failure::of(err::ImagingFirst, writer.errorString());

  QByteArray out;
  out.append("\xC5\xD0\xD3\xC6", 4);
  putLe32(out, kDosHeaderBytes);
  putLe32(out, quint32(postScript.size()));
  // No WMF preview: sectionsOf() reads a zero offset or length as absent.
  putLe32(out, 0);
  putLe32(out, 0);
  // The preview follows the program directly: with 1000 bytes of PostScript it starts at 1030. The
  // order of the appends below must match.
  putLe32(out, quint32(kDosHeaderBytes + postScript.size()));
  putLe32(out, quint32(preview.size()));
  putLe16(out, 0xFFFF);  // no checksum
  out.append(postScript);
  out.append(preview);
  return out;
}

}  // namespace gw::imaging
