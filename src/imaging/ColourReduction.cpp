/*
 * Reduces an image to the colours a given depth can hold. Pixels are first laid on white, then go
 * one of three ways: dithered to black and white, matched to the fixed VGA colours, or given a
 * palette of their own. The last way tries an exact, lossless index first and calls libimagequant
 * when there are too many colours. Results hold one index per byte, and their tables are brought
 * to the full size for the depth, so a writer can copy both directly.
 */
#include "imaging/ColourReduction.h"

#include <libimagequant.h>

#include <QHash>
#include <QPainter>
#include <memory>
#include <optional>
#include <vector>

namespace gw::imaging {

// Black must stay at index 0 and white at 1, because blackAndWhite writes those indexes itself.
// The static list lets callers keep the reference.
const QList<QRgb>& blackAndWhitePalette() {
  static const QList<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 255, 255)};
  return palette;
}

const QList<QRgb>& vgaPalette() {
  static const QList<QRgb> palette{qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                                   qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                                   qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                                   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  return palette;
}

QImage flattenedOnWhite(const QImage& image) {
  // A null image also leaves here, still null. An image already in RGB32 shares its pixels instead
  // of being copied, so flattening twice costs little.
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage opaque(image.size(), QImage::Format_RGB32);
  opaque.fill(Qt::white);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  painter.end();
  return opaque;
}

QImage toOpaqueRgb(const QImage& image) { return flattenedOnWhite(image); }

QImage toArgb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

namespace {

// Appends black up to 2^bits entries: 3 colours at 4 bits gain 13. Pixel indexes stay valid
// because existing entries keep their places.
QImage padded(QImage indexed, int bits) {
  QList<QRgb> table = indexed.colorTable();
  table.resize(1 << bits, qRgb(0, 0, 0));
  indexed.setColorTable(table);
  return indexed;
}

QImage blackAndWhite(const QImage& opaque) {
  const QImage mono = opaque.convertToFormat(QImage::Format_Mono, Qt::DiffuseDither);
  QImage indexed(opaque.size(), QImage::Format_Indexed8);
  indexed.setColorTable(blackAndWhitePalette());
  for (int y = 0; y < mono.height(); ++y) {
    uchar* out = indexed.scanLine(y);
    // Qt's mono format packs 8 pixels to a byte, so they are spread to one byte each. Testing the
    // grey value instead of the raw bit keeps this independent of the order of Qt's mono colour
    // table.
    for (int x = 0; x < mono.width(); ++x) out[x] = qGray(mono.pixel(x, y)) >= 128 ? 1 : 0;
  }
  return indexed;
}

// The picture's own colours, exactly, when it has at most maxColours of them.
std::optional<QImage> withOwnColours(const QImage& opaque, int maxColours) {
  // The first pass numbers colours in order of appearance and gives up at the first one too many;
  // pixels are written in the second. maxColours may not exceed 256, since the index is a uchar:
  // the 256th colour gets 255.
  QHash<QRgb, uchar> indexOf;
  QList<QRgb> table;
  for (int y = 0; y < opaque.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
    for (int x = 0; x < opaque.width(); ++x) {
      // Equal neighbours skip the hash lookup, which pays off in flat areas.
      if ((x > 0 && line[x] == line[x - 1]) || indexOf.contains(line[x])) continue;
      if (table.size() == maxColours) return std::nullopt;
      indexOf.insert(line[x], uchar(table.size()));
      table << line[x];
    }
  }
  QImage indexed(opaque.size(), QImage::Format_Indexed8);
  if (indexed.isNull()) return std::nullopt;
  indexed.setColorTable(table);
  for (int y = 0; y < opaque.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    // Needs a width of at least 1, which ownColours ensures by turning null images away.
    QRgb last = line[0];
    uchar lastIndex = indexOf.value(last);
    for (int x = 0; x < opaque.width(); ++x) {
      if (line[x] != last) {
        last = line[x];
        lastIndex = indexOf.value(last);
      }
      out[x] = lastIndex;
    }
  }
  return indexed;
}

// libimagequant reads the opaque pixels row by row from the picture itself,
// so no RGBA copy of it is made.
void quantiserRow(liq_color rowOut[], int row, int width, void* picture) {
  const QRgb* line = reinterpret_cast<const QRgb*>(static_cast<const QImage*>(picture)->constScanLine(row));
  for (int x = 0; x < width; ++x)
    rowOut[x] = liq_color{uchar(qRed(line[x])), uchar(qGreen(line[x])), uchar(qBlue(line[x])), 255};
}

struct QuantiserFree {
  void operator()(liq_attr* attributes) const { liq_attr_destroy(attributes); }
  void operator()(liq_image* image) const { liq_image_destroy(image); }
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};

// Members are destroyed in reverse order, so the result goes first, then the image, then the
// attributes both were made with.
struct QuantiserParts {
  std::unique_ptr<liq_attr, QuantiserFree> attributes{liq_attr_create()};
  std::unique_ptr<liq_image, QuantiserFree> image;
  std::unique_ptr<liq_result, QuantiserFree> result;
};

// A photo or any picture of more colours than maxColours: the palette
// libimagequant chooses for it, and half-strength error diffusion while the
// pixels are mapped onto it: gradients stay smooth without the grain full
// strength lays over a photo. Speed 8 of 10 finds nearly the same palette
// as the slowest settings in a quarter of the time. Null when the quantiser
// fails (out of memory).
QImage quantised(const QImage& opaque, int maxColours) {
  QuantiserParts liq;
  if (!liq.attributes || liq_set_max_colors(liq.attributes.get(), maxColours) != LIQ_OK ||
      liq_set_speed(liq.attributes.get(), 8) != LIQ_OK)
    return {};
  // The library keeps this pointer and calls quantiserRow through it later, so `opaque` must
  // outlive liq.image. The const_cast merely fits the void pointer; the callback just reads.
  liq.image.reset(liq_image_create_custom(liq.attributes.get(), &quantiserRow, const_cast<QImage*>(&opaque),
                                          opaque.width(), opaque.height(), 0));
  if (!liq.image) return {};
  liq_result* result = nullptr;
  if (liq_image_quantize(liq.image.get(), liq.attributes.get(), &result) != LIQ_OK) return {};
  // Owned at once, so the early returns below free it.
  liq.result.reset(result);
  liq_set_dithering_level(result, 0.5f);

  QImage indexed(opaque.size(), QImage::Format_Indexed8);
  if (indexed.isNull()) return {};
  // Row pointers are passed because QImage pads rows to 4 bytes, so the indexes are not one
  // unbroken block.
  std::vector<unsigned char*> rows(size_t(indexed.height()));
  for (int y = 0; y < indexed.height(); ++y) rows[size_t(y)] = indexed.scanLine(y);
  if (liq_write_remapped_image_rows(result, liq.image.get(), rows.data()) != LIQ_OK) return {};

  // Read after remapping, which may still adjust the palette. The entries belong to the result and
  // are copied before it is freed.
  const liq_palette* palette = liq_get_palette(result);
  QList<QRgb> table;
  for (unsigned i = 0; i < palette->count; ++i)
    table << qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b);
  indexed.setColorTable(table);
  return indexed;
}

QImage ownColours(const QImage& opaque, int maxColours) {
  if (opaque.isNull()) return {};
  if (std::optional<QImage> exact = withOwnColours(opaque, maxColours)) return *exact;
  return quantised(opaque, maxColours);
}

}  // namespace

QImage toPaletteImage(const QImage& image, int bits) {
  const QImage opaque = flattenedOnWhite(image);
  switch (bits) {
    case 1: return blackAndWhite(opaque);
    case 4: return padded(opaque.convertToFormat(QImage::Format_Indexed8, vgaPalette(), Qt::ThresholdDither), 4);
    default: return toOwnPaletteImage(opaque, 8);
  }
}

// bits may be at most 8, as indexes are single bytes. A null from the reduction is passed on
// without padding.
QImage toOwnPaletteImage(const QImage& image, int bits) {
  const QImage indexed = ownColours(flattenedOnWhite(image), 1 << bits);
  return indexed.isNull() ? indexed : padded(indexed, bits);
}

}  // namespace gw::imaging
