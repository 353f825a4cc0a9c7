/*
 * Encodes pictures through libtiff into a byte array instead of a file. encode() sets the tags,
 * then feeds libtiff one row at a time from RowSource, while libtiff writes through MemoryFile's
 * callbacks. Raw fax data takes a second pass: a one-strip CCITT file is opened again and its
 * strip taken out still compressed. Tag order matters, since strip size, codec options and row
 * size depend on tags set earlier.
 */
#include "imaging/TiffWriter.h"

#include <tiffio.h>

#include <cstring>
#include <memory>
#include <vector>

#include <QByteArray>

#include "imaging/ColourReduction.h"
#include "imaging/TiffMessages.h"

namespace gw::imaging {

namespace {

// A growable byte buffer that libtiff reads and writes through its client callbacks.
struct MemoryFile {
  QByteArray bytes;
  qint64 position = 0;

  static tsize_t read(thandle_t handle, tdata_t data, tsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    const qint64 available = qMax<qint64>(0, file->bytes.size() - file->position);
    const qint64 count = qMin<qint64>(size, available);
    std::memcpy(data, file->bytes.constData() + file->position, size_t(count));
    file->position += count;
    return tsize_t(count);
  }
  static tsize_t write(thandle_t handle, tdata_t data, tsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    const qint64 end = file->position + size;
    // Grows only when the write passes the end: libtiff also goes back to patch bytes already
    // written, and that must not shorten the buffer.
    if (end > file->bytes.size()) file->bytes.resize(qsizetype(end));
    std::memcpy(file->bytes.data() + file->position, data, size_t(size));
    file->position = end;
    return size;
  }
  static toff_t seek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->bytes.size();
    file->position = base + qint64(offset);
    return toff_t(file->position);
  }
  // Nothing to release: the buffer belongs to whoever made the MemoryFile and stays readable after
  // TIFFClose.
  static int close(thandle_t) { return 0; }
  static toff_t size(thandle_t handle) { return toff_t(static_cast<MemoryFile*>(handle)->bytes.size()); }
  // Returning 0 declines memory mapping, so libtiff goes through read and seek.
  static int map(thandle_t, tdata_t*, toff_t*) { return 0; }
  static void unmap(thandle_t, tdata_t, toff_t) {}
};

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// libtiff keeps the address of the MemoryFile, so that object must stay in place and outlive the
// handle.
TiffHandle open(MemoryFile& file, const char* mode) {
  ownTiffMessages();
  return TiffHandle(TIFFClientOpen("memory", mode, &file, &MemoryFile::read, &MemoryFile::write, &MemoryFile::seek,
                                   &MemoryFile::close, &MemoryFile::size, &MemoryFile::map, &MemoryFile::unmap));
}

bool oneBit(TiffCompression compression) {
  return compression == TiffCompression::CcittRle || compression == TiffCompression::G3OneD ||
         compression == TiffCompression::G3TwoD || compression == TiffCompression::G4;
}

// The rows of the file, top first, in the file's sample layout, made one
// at a time into the row buffer (which the caller sized and whose padding
// beyond the picture is white).
class RowSource {
 public:
  // Converts the whole picture once, so fill() only repacks lines; at 16 bits the source is still
  // 8 bits a channel.
  RowSource(const QImage& image, int bits, bool minIsWhite) : bits_(bits), minIsWhite_(minIsWhite) {
    if (bits == 1 || bits == 4 || bits == 8)
      pixels_ = toPaletteImage(image, bits);
    else if (bits == 24)
      pixels_ = toOpaqueRgb(image).convertToFormat(QImage::Format_RGB888);
    else
      pixels_ = toOpaqueRgb(image);
  }
  int height() const { return pixels_.height(); }
  // White is a set bit only where 1 means white; with the CCITT compressions it is a clear bit.
  char whiteFill() const { return bits_ == 1 && !minIsWhite_ ? '\xFF' : '\0'; }

  void fill(int y, QByteArray& row) const {
    char* out = row.data();
    const int width = pixels_.width();
    const uchar* line = pixels_.constScanLine(y);
    switch (bits_) {
      case 1:
        for (int x = 0; x < width; ++x) {
          const bool white = line[x] == 1;
          const int mask = 0x80 >> (x % 8);
          // Index 1 is white. The bit is set for white when 1 means white and for black when 0
          // does; x = 10 touches mask 0x20 of byte 1.
          if (white != minIsWhite_)
            out[x / 8] = char(quint8(out[x / 8]) | mask);
          else
            out[x / 8] = char(quint8(out[x / 8]) & ~mask);
        }
        break;
      case 4:
        // Two indices share a byte, the left one in the high half: 3 and 10 give 0x3A. An odd last
        // pixel gets a low half of 0.
        for (int x = 0; x < width; x += 2) out[x / 2] = char(line[x] << 4 | (x + 1 < width ? line[x + 1] : 0));
        break;
      case 8:
      case 24: std::memcpy(out, line, size_t(width) * (bits_ == 24 ? 3 : 1)); break;
      default: {  // 16 bits a sample, native order as libtiff expects
        const QRgb* rgb = reinterpret_cast<const QRgb*>(line);
        quint16* wide = reinterpret_cast<quint16*>(out);
        for (int x = 0; x < width; ++x) {
          // Multiplying by 257 spreads 8 bits over the full 16: 255 becomes 65535 and 128 becomes
          // 0x8080.
          wide[3 * x] = quint16(qRed(rgb[x]) * 257);
          wide[3 * x + 1] = quint16(qGreen(rgb[x]) * 257);
          wide[3 * x + 2] = quint16(qBlue(rgb[x]) * 257);
        }
      }
    }
  }

 private:
  QImage pixels_;
  int bits_;
  bool minIsWhite_;
};

// Reduces the picture again, apart from RowSource; both must use the same image and bits, or the
// stored indices would point at other colours.
void setColourMap(TIFF* tiff, const QImage& image, int bits) {
  const QImage pixels = toPaletteImage(image, bits);
  const int entries = 1 << bits;
  std::vector<uint16_t> red(static_cast<size_t>(entries)), green(static_cast<size_t>(entries)),
      blue(static_cast<size_t>(entries));
  const QList<QRgb> table = pixels.colorTable();
  // libtiff reads 1 << bits entries from each array, so a shorter table is filled up with black.
  for (int i = 0; i < entries; ++i) {
    const QRgb colour = i < table.size() ? table[i] : qRgb(0, 0, 0);
    red[size_t(i)] = uint16_t(qRed(colour) * 257);
    green[size_t(i)] = uint16_t(qGreen(colour) * 257);
    blue[size_t(i)] = uint16_t(qBlue(colour) * 257);
  }
  TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

// The width is that of the file's lines and may exceed the picture's, as encodeRawFax asks; it
// must not be smaller, because fill() writes the picture's full width into the row.
Outcome<QByteArray> encode(const QImage& image, const TiffOptions& options, int width, bool singleStrip) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  // The CCITT compressions code black and white only, so they override the requested bits.
  const int bits = oneBit(options.compression) ? 1 : options.bits;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24) return Failure::of(err::InvalidPropertyValue);
  if (options.compression == TiffCompression::Jpeg && bits != 24) return Failure::of(err::InvalidPropertyValue);

  // Declared before the handle and thus destroyed after it: on an early return TIFFClose may still
  // write into it.
  MemoryFile file;
  TiffHandle tiff = open(file, "w");
  if (!tiff) return Failure::of(err::ImagingFirst, QStringLiteral("The TIFF writer could not start."));
  TIFF* t = tiff.get();
  const bool minIsWhite = oneBit(options.compression);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 72.0);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 72.0);
  TIFFSetField(t, TIFFTAG_SOFTWARE, "Glyphwork 95");
  if (bits <= 8) {
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    if (bits == 1) {
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, minIsWhite ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
    } else {
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
      setColourMap(t, image, bits);
    }
  } else {
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits == 16 ? 16 : 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  }

  // The default strip size is worked out from the line size, so width, samples and bits must be
  // set by now.
  uint32_t rowsPerStrip = singleStrip ? uint32_t(image.height()) : TIFFDefaultStripSize(t, 0);
  switch (options.compression) {
    case TiffCompression::None: TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE); break;
    case TiffCompression::Lzw:
      TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
      // Differences between neighbours help with colour samples, but not with palette indices.
      // PREDICTOR belongs to the codec and needs COMPRESSION set first.
      if (bits >= 16) TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
      break;
    case TiffCompression::Jpeg: {
      int horizontal = 1;
      int vertical = 1;
      switch (options.subsampling) {
        case Subsampling::S444: break;
        case Subsampling::S422: horizontal = 2; break;
        case Subsampling::S411: horizontal = 4; break;
        case Subsampling::S420:
          horizontal = 2;
          vertical = 2;
          break;
      }
      TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
      // Replaces the RGB set above: the file holds YCbCr, while JPEGCOLORMODE_RGB below lets the
      // rows be handed over as RGB.
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
      TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, horizontal, vertical);
      TIFFSetField(t, TIFFTAG_JPEGQUALITY, qBound(1, options.jpegQuality, 100));
      TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      // JPEG strips must hold whole blocks, 16 rows when the chroma is halved vertically: 20 rows
      // become (35 / 16) * 16 = 32.
      rowsPerStrip = ((rowsPerStrip + 15) / 16) * 16;
      break;
    }
    case TiffCompression::CcittRle: TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTRLE); break;
    case TiffCompression::G3OneD:
    case TiffCompression::G3TwoD:
      TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
      TIFFSetField(
          t, TIFFTAG_GROUP3OPTIONS,
          uint32_t(GROUP3OPT_FILLBITS | (options.compression == TiffCompression::G3TwoD ? GROUP3OPT_2DENCODING : 0)));
      break;
    case TiffCompression::G4: TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4); break;
  }
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, qMax<uint32_t>(1, rowsPerStrip));

  const RowSource rows(image, bits, minIsWhite);
  // Asked after the compression tags, since subsampled YCbCr would have another row size without
  // the RGB colour mode.
  const qsizetype scanline = TIFFScanlineSize(t);
  QByteArray row(scanline, rows.whiteFill());
  for (int y = 0; y < rows.height(); ++y) {
    row.fill(rows.whiteFill());  // fax lines wider than the picture stay white
    rows.fill(y, row);
    if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0)
      return Failure::of(err::ImagingFirst, QStringLiteral("The TIFF writer failed."));
  }
  if (!TIFFWriteDirectory(t)) return Failure::of(err::ImagingFirst, QStringLiteral("The TIFF writer failed."));
  // Closing lets libtiff finish its writing, so it comes before the bytes are returned.
  tiff.reset();
  return file.bytes;
}

}  // namespace

Outcome<QByteArray> encodeTiff(const QImage& image, const TiffOptions& options) {
  return encode(image, options, image.width(), false);
}

Outcome<QByteArray> encodeRawFax(const QImage& image, TiffCompression compression) {
  if (compression != TiffCompression::G3OneD && compression != TiffCompression::G3TwoD &&
      compression != TiffCompression::G4)
    return Failure::of(err::InvalidPropertyValue);
  TiffOptions options;
  options.compression = compression;
  options.bits = 1;
  // One strip holds all rows, so strip 0 below is the whole picture; 800 pixels are widened to
  // 1728, or 216 bytes a row.
  Outcome<QByteArray> tiffBytes = encode(image, options, qMax(image.width(), kFaxWidth), true);
  if (!tiffBytes) return tiffBytes;
  MemoryFile file{*tiffBytes, 0};
  TiffHandle tiff = open(file, "r");
  if (!tiff) return Failure::of(err::ImagingFirst, QStringLiteral("The fax writer failed."));
  const tmsize_t length = TIFFRawStripSize(tiff.get(), 0);
  if (length <= 0) return Failure::of(err::ImagingFirst, QStringLiteral("The fax writer failed."));
  QByteArray raw(qsizetype(length), '\0');
  if (TIFFReadRawStrip(tiff.get(), 0, raw.data(), length) != length)
    return Failure::of(err::ImagingFirst, QStringLiteral("The fax writer failed."));
  return raw;
}

}  // namespace gw::imaging
