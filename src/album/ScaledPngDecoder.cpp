#include "album/ScaledPngDecoder.h"

#include <spng.h>

#include <QFile>
#include <cstdio>
#include <memory>
#include <vector>

#include "imaging/ImagingLimits.h"

namespace gw {
namespace {

struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// Sums of premultiplied channels over the source pixels that fall on each
// target pixel (an area average, as Qt's smooth downscaling does).
class AreaAverage {
 public:
  AreaAverage(QSize full, QSize target)
      : full_(full), target_(target), sums_(size_t(target.width()) * target.height() * 4) {
    columns_.resize(size_t(full.width()));
    columnEnds_.assign(size_t(target.width()), 0);
    for (int x = 0; x < full.width(); ++x) {
      columns_[size_t(x)] = int(qint64(x) * target.width() / full.width());
      columnEnds_[size_t(columns_[size_t(x)])] = x + 1;
    }
    counts_.assign(size_t(target.width()) * target.height(), 0);
  }

  // One decoded row of 8-bit RGBA pixels.
  void addRow(int y, const uint8_t* rgba) {
    const int row = int(qint64(y) * target_.height() / full_.height());
    quint64* sums = sums_.data() + size_t(row) * target_.width() * 4;
    quint32* counts = counts_.data() + size_t(row) * target_.width();
    for (int x = 0; x < full_.width(); ++x, rgba += 4) {
      const int column = columns_[size_t(x)];
      const quint32 alpha = rgba[3];
      opaque_ = opaque_ && alpha == 255;
      quint64* sum = sums + size_t(column) * 4;
      sum[0] += rgba[0] * alpha;
      sum[1] += rgba[1] * alpha;
      sum[2] += rgba[2] * alpha;
      sum[3] += alpha;
      ++counts[column];
    }
  }

  // One decoded row of 8-bit RGB pixels: opaque, so each run of pixels that
  // falls on one target pixel is summed plainly.
  void addOpaqueRow(int y, const uint8_t* rgb) {
    const int row = int(qint64(y) * target_.height() / full_.height());
    quint64* sums = sums_.data() + size_t(row) * target_.width() * 4;
    quint32* counts = counts_.data() + size_t(row) * target_.width();
    for (int x = 0; x < full_.width();) {
      const int column = columns_[size_t(x)];
      const int end = columnEnds_[size_t(column)];
      const quint32 run = quint32(end - x);
      quint32 r = 0, g = 0, b = 0;
      for (; x < end; ++x, rgb += 3) {
        r += rgb[0];
        g += rgb[1];
        b += rgb[2];
      }
      quint64* sum = sums + size_t(column) * 4;
      sum[0] += quint64(r) * 255;
      sum[1] += quint64(g) * 255;
      sum[2] += quint64(b) * 255;
      sum[3] += quint64(run) * 255;
      counts[column] += run;
    }
  }

  // RGB32 when every pixel was opaque, as Qt reads such a picture.
  QImage picture() const {
    QImage picture(target_, opaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (picture.isNull()) return picture;
    for (int y = 0; y < target_.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < target_.width(); ++x) {
        const size_t at = size_t(y) * target_.width() + x;
        const quint64* sum = sums_.data() + at * 4;
        const quint64 count = std::max<quint64>(1, counts_[at]);
        const quint64 alphaSum = sum[3];
        if (alphaSum == 0) {
          line[x] = opaque_ ? qRgb(0, 0, 0) : qRgba(0, 0, 0, 0);
          continue;
        }
        // Colours weighted by their opacity, alpha averaged plainly.
        auto channel = [&](int c) { return int((sum[c] + alphaSum / 2) / alphaSum); };
        line[x] = qRgba(channel(0), channel(1), channel(2), int((alphaSum + count / 2) / count));
      }
    }
    return picture;
  }

 private:
  QSize full_;
  QSize target_;
  std::vector<int> columns_;     // the target column of each source column
  std::vector<int> columnEnds_;  // one past the last source column of each
  std::vector<quint64> sums_;
  std::vector<quint32> counts_;
  bool opaque_ = true;
};

}  // namespace

QImage areaAveraged(const QImage& picture, QSize size) {
  if (picture.isNull() || size.isEmpty()) return {};
  const QSize full = picture.size();
  AreaAverage average(full, size.boundedTo(full));
  for (int y = 0; y < full.height(); ++y) {
    // One row converted at a time: a one-row conversion stays in this thread.
    const QImage row = picture.copy(0, y, full.width(), 1).convertToFormat(QImage::Format_RGBA8888);
    if (row.isNull()) return {};
    average.addRow(y, row.constScanLine(0));
  }
  return average.picture();
}

std::optional<ScaledPng> decodeScaledPng(const QString& path, const SizeFit& fit) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
  if (!file) return std::nullopt;
  unsigned char signature[8];
  static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::fread(signature, 1, 8, file.get()) != 8 || memcmp(signature, kPngSignature, 8) != 0) return std::nullopt;
  std::rewind(file.get());

  std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(0));
  if (!context) return std::nullopt;
  // A thumbnail needs no checksums: a stream that inflates is shown.
  spng_set_crc_action(context.get(), SPNG_CRC_USE, SPNG_CRC_USE);
  spng_set_chunk_limits(context.get(), 1 << 20, 4 << 20);
  if (spng_set_png_file(context.get(), file.get()) != 0) return std::nullopt;
  spng_ihdr header{};
  if (spng_get_ihdr(context.get(), &header) != 0) return std::nullopt;
  const QSize full(int(header.width), int(header.height));
  if (header.interlace_method != SPNG_INTERLACE_NONE || !imaging::withinPixelLimit(full.width(), full.height()))
    return std::nullopt;
  QSize target = fit(full);
  if (target.isEmpty()) return std::nullopt;
  target = target.boundedTo(full);

  // Opaque 8-bit colour is taken as it is stored; every other kind is
  // converted to 8-bit RGBA by libspng.
  spng_trns transparency{};
  const bool opaqueRgb = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR && header.bit_depth == 8 &&
                         spng_get_trns(context.get(), &transparency) == SPNG_ECHUNKAVAIL;
  const int format = opaqueRgb ? SPNG_FMT_RGB8 : SPNG_FMT_RGBA8;
  size_t imageBytes = 0;
  if (spng_decoded_image_size(context.get(), format, &imageBytes) != 0) return std::nullopt;
  if (spng_decode_image(context.get(), nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0)
    return std::nullopt;
  std::vector<uint8_t> row(imageBytes / header.height);
  AreaAverage average(full, target);
  int result = 0;
  do {
    spng_row_info info{};
    result = spng_get_row_info(context.get(), &info);
    if (result != 0) break;
    result = spng_decode_row(context.get(), row.data(), row.size());
    if (result != 0 && result != SPNG_EOI) break;
    if (opaqueRgb) {
      average.addOpaqueRow(int(info.row_num), row.data());
    } else {
      average.addRow(int(info.row_num), row.data());
    }
  } while (result == 0);
  if (result != SPNG_EOI) return std::nullopt;
  ScaledPng decoded{average.picture(), full};
  if (decoded.picture.isNull()) return std::nullopt;
  return decoded;
}

}  // namespace gw
