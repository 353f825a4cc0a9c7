/*
 * Writes an indexed picture as a palette PNG through libspng's progressive encoder. The settings,
 * header and palette go in first, then the rows one at a time, packed to the bit depth when it is
 * below 8. The finished file is fetched from the encoder's own buffer and copied into the result.
 */
#include "imaging/PalettePngWriter.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace gw::imaging {

namespace {

Failure encoderFailure(int error) {
  return Failure::of(err::ImagingFirst, QStringLiteral("PNG: %1").arg(QString::fromLatin1(spng_strerror(error))));
}

// One row of indexes packed as PNG stores them: 8 / bits pixels a byte,
// the leftmost in the high bits.
void packRow(const uchar* indexes, int width, int bits, std::vector<uchar>& packed) {
  // The buffer is shared by all rows and the loop only sets bits, so the previous row would show
  // through without this.
  std::fill(packed.begin(), packed.end(), uchar(0));
  const int perByte = 8 / bits;
  for (int x = 0; x < width; ++x) {
    // At 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0; at 1 bit, pixel 0 is shifted by 7. An
    // index of 2^bits or more would spill into the pixel to its left.
    const int shift = 8 - bits * (x % perByte + 1);
    packed[size_t(x / perByte)] |= uchar(indexes[x] << shift);
  }
}

}  // namespace

Outcome<QByteArray> encodePalettePng(const QImage& indexed, int bits) {
  // A null picture is turned away as well, since its format is not Indexed8.
  if (indexed.format() != QImage::Format_Indexed8 || (bits != 1 && bits != 4 && bits != 8) ||
      indexed.colorCount() > (1 << bits) || indexed.colorCount() == 0)
    return Failure::of(err::InvalidPicture);
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
  if (!context) return Failure::of(err::ImagingFirst, QStringLiteral("PNG: out of memory"));
  spng_ctx* png = context.get();
  spng_ihdr header{};
  header.width = uint32_t(indexed.width());
  header.height = uint32_t(indexed.height());
  header.bit_depth = uint8_t(bits);
  header.color_type = SPNG_COLOR_TYPE_INDEXED;
  spng_plte palette{};
  palette.n_entries = uint32_t(indexed.colorCount());
  for (int i = 0; i < indexed.colorCount(); ++i) {
    const QRgb colour = indexed.color(i);
    // The palette chunk holds no alpha, so transparency in the colour table is lost.
    palette.entries[i] = spng_plte_entry{uint8_t(qRed(colour)), uint8_t(qGreen(colour)), uint8_t(qBlue(colour)), 255};
  }
  // Palette pictures compress best unfiltered (the PNG book's advice).
  int error = spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1);
  // The first error skips the remaining steps and is the one reported. Options, header and palette
  // must be set before encoding starts.
  if (!error) error = spng_set_option(png, SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
  if (!error) error = spng_set_ihdr(png, &header);
  if (!error) error = spng_set_plte(png, &palette);
  // No pixels are passed here: the progressive flag only prepares the encoder for the rows below,
  // and the finalize flag has it end the file after the last one.
  if (!error) error = spng_encode_image(png, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  if (error) return encoderFailure(error);

  // Rounded up to whole bytes: 10 pixels at 4 bits take 5.
  std::vector<uchar> packed(size_t((qsizetype(indexed.width()) * bits + 7) / 8));
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* row = indexed.constScanLine(y);
    if (bits != 8) packRow(row, indexed.width(), bits, packed);
    // At 8 bits the packed buffer serves only for its size, which leaves out the padding at the
    // end of a QImage line.
    error = spng_encode_row(png, bits == 8 ? row : packed.data(), packed.size());
    // libspng answers the last row with SPNG_EOI, which is success there and a failure on an
    // earlier row.
    if (error && !(error == SPNG_EOI && y == indexed.height() - 1)) return encoderFailure(error);
  }
  size_t length = 0;
  // The caller owns this buffer, which was allocated with malloc, so it is released with free.
  std::unique_ptr<void, decltype(&std::free)> file(spng_get_png_buffer(png, &length, &error), &std::free);
  if (!file) return encoderFailure(error);
  return QByteArray(static_cast<const char*>(file.get()), qsizetype(length));
}

}  // namespace gw::imaging
