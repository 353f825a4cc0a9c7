/*
 * Turns HEIF data held in memory into header facts or a QImage. openPrimary reads the file and
 * fills a PrimaryPicture, from which heifHeader works out its answer without decoding; decodeHeif
 * goes on to decode, replaces the size in that record by the decoded one, and lets greyImage or
 * colourImage copy the planes out. The grey flag decides both the layout asked of the library and
 * the function that reads it, so the two choices must stay in step. The context reads the caller's
 * bytes in place, so these must outlive it.
 */
#include "imaging/heif/HeifDecoder.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>

#include "imaging/ByteOrder.h"
#include "imaging/ImagingLimits.h"

namespace gw::imaging {

namespace {

// Deleters that let unique_ptr hand each library object back through its own free function, on
// early returns too.
struct ContextFree {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// The open file and what is known of its main picture. The handle is declared after the context
// and so is released before it.
struct PrimaryPicture {
  std::unique_ptr<heif_context, ContextFree> context;
  std::unique_ptr<heif_image_handle, HandleFree> handle;
  int width = 0;
  int height = 0;
  int bits = 8;
  bool alpha = false;
  bool grey = false;
};

// Whether every coding configuration in the file (the picture's and its
// alpha plane's, each tile's) is monochrome: AV1's "av1C" flag, HEVC's
// "hvcC" chroma format 0. An alpha plane alone is always monochrome, so a
// colour picture always has one that is not.
bool allConfigurationsMonochrome(const QByteArray& data) {
  // Searches the raw bytes for the box types instead of walking the box tree. A single colour
  // configuration, or one cut off by the end of the data, settles the answer as false.
  bool found = false;
  for (qsizetype at = data.indexOf("av1C"); at >= 4; at = data.indexOf("av1C", at + 4)) {
    if (at + 7 > data.size()) return false;
    found = true;
    // The third byte of the av1C record holds the flag in bit 4: 0x1C gives 1, monochrome, and
    // 0x0C gives 0.
    if (!((byteAt(data, at + 4 + 2) >> 4) & 1)) return false;
  }
  for (qsizetype at = data.indexOf("hvcC"); at >= 4; at = data.indexOf("hvcC", at + 4)) {
    if (at + 4 + 17 > data.size()) return false;
    found = true;
    // The low two bits of the record's seventeenth byte are the chroma format; 0 is monochrome, 1
    // is 4:2:0.
    if ((byteAt(data, at + 4 + 16) & 3) != 0) return false;
  }
  // With no configuration of either sort the picture is treated as colour.
  return found;
}

Failure failureOf(const heif_error& error) {
  // A file libheif cannot take apart is no decodable picture; a missing
  // decoder for its coding is no reader for it.
  const int number = error.code == heif_error_Unsupported_feature || error.code == heif_error_Unsupported_filetype
                         ? err::NoCodec
                         : err::NotAnImage;
  return Failure::of(number, QString::fromUtf8(error.message));
}

Outcome<PrimaryPicture> openPrimary(const QByteArray& data) {
  // The static runs heif_init once, on the first call; if that fails, each later call is refused
  // as well.
  static const bool initialised = heif_init(nullptr).code == heif_error_Ok;
  if (!initialised) return Failure::of(err::NoCodec);
  PrimaryPicture picture;
  picture.context.reset(heif_context_alloc());
  if (!picture.context) return Failure::of(err::OutOfMemory);
  heif_error error =
      heif_context_read_from_memory_without_copy(picture.context.get(), data.constData(), size_t(data.size()), nullptr);
  if (error.code != heif_error_Ok) return failureOf(error);
  heif_image_handle* handle = nullptr;
  error = heif_context_get_primary_image_handle(picture.context.get(), &handle);
  if (error.code != heif_error_Ok) return failureOf(error);
  picture.handle.reset(handle);
  picture.width = heif_image_handle_get_width(handle);
  picture.height = heif_image_handle_get_height(handle);
  picture.bits = heif_image_handle_get_luma_bits_per_pixel(handle);
  picture.alpha = heif_image_handle_has_alpha_channel(handle) != 0;
  picture.grey = allConfigurationsMonochrome(data);
  // The coded planes and the converted picture are held at once.
  if (picture.bits <= 0 || picture.bits > 16 ||
      !fitsMemoryBudget(picture.width, picture.height, picture.bits > 8 ? 16 : 8))
    return Failure::of(err::NotAnImage);
  return picture;
}

// A sample of depth bits widened to 16 bits by repeating its high bits.
quint16 widened(quint16 sample, int bits) {
  if (bits >= 16) return sample;
  // For 10 bits, 1023 becomes 1023 << 6 | 1023 >> 4 = 65472 | 63 = 65535, so full white stays full
  // and 0 stays 0. Callers pass depths above 8.
  return quint16((sample << (16 - bits)) | (sample >> (2 * bits - 16 > 0 ? 2 * bits - 16 : 0)));
}

// Copies the Y plane, and the alpha plane if there is one, into a QImage. Grey with alpha has no
// QImage format of its own, so the sample is repeated in red, green and blue. A null image stands
// for a missing plane or a failed allocation.
QImage greyImage(const heif_image* decoded, const PrimaryPicture& picture) {
  int greyStride = 0, alphaStride = 0;
  const uint8_t* grey = heif_image_get_plane_readonly(decoded, heif_channel_Y, &greyStride);
  const uint8_t* alpha =
      picture.alpha ? heif_image_get_plane_readonly(decoded, heif_channel_Alpha, &alphaStride) : nullptr;
  if (grey == nullptr || (picture.alpha && alpha == nullptr)) return {};
  const bool deep = picture.bits > 8;
  const QImage::Format format = picture.alpha ? (deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32)
                                              : (deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
  QImage image(picture.width, picture.height, format);
  if (image.isNull()) return {};
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* greyRow = grey + qsizetype(y) * greyStride;
    const uint8_t* alphaRow = alpha ? alpha + qsizetype(y) * alphaStride : nullptr;
    uchar* line = image.scanLine(y);
    for (int x = 0; x < picture.width; ++x) {
      if (deep) {
        const quint16 g = widened(reinterpret_cast<const quint16*>(greyRow)[x], picture.bits);
        if (alphaRow)
          reinterpret_cast<QRgba64*>(line)[x] =
              QRgba64::fromRgba64(g, g, g, widened(reinterpret_cast<const quint16*>(alphaRow)[x], picture.bits));
        else
          reinterpret_cast<quint16*>(line)[x] = g;
      } else if (alphaRow) {
        reinterpret_cast<QRgb*>(line)[x] = qRgba(greyRow[x], greyRow[x], greyRow[x], alphaRow[x]);
      } else {
        line[x] = greyRow[x];
      }
    }
  }
  return image;
}

// Copies the interleaved plane that colourChroma asked for: up to 8 bits the rows match a QImage
// format and are copied whole, deeper samples are widened one by one. Without alpha the deep form
// has three samples to a pixel, and the fourth is set to opaque.
QImage colourImage(const heif_image* decoded, const PrimaryPicture& picture, bool premultiplied) {
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  if (plane == nullptr) return {};
  const int channels = picture.alpha ? 4 : 3;
  if (picture.bits <= 8) {
    const QImage::Format format = !picture.alpha  ? QImage::Format_RGB888
                                  : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                  : QImage::Format_RGBA8888;
    QImage image(picture.width, picture.height, format);
    if (image.isNull()) return {};
    for (int y = 0; y < picture.height; ++y)
      std::memcpy(image.scanLine(y), plane + qsizetype(y) * stride, size_t(picture.width) * size_t(channels));
    return image;
  }
  QImage image(picture.width, picture.height,
               premultiplied ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64);
  if (image.isNull()) return {};
  for (int y = 0; y < picture.height; ++y) {
    const quint16* row = reinterpret_cast<const quint16*>(plane + qsizetype(y) * stride);
    QRgba64* line = reinterpret_cast<QRgba64*>(image.scanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      const quint16* s = row + qsizetype(x) * channels;
      line[x] =
          QRgba64::fromRgba64(widened(s[0], picture.bits), widened(s[1], picture.bits), widened(s[2], picture.bits),
                              picture.alpha ? widened(s[3], picture.bits) : quint16(0xFFFF));
    }
  }
  return image;
}

// Must agree with colourImage, which expects one byte a channel up to 8 bits and 16-bit samples
// above, with a fourth channel just when alpha is set.
heif_chroma colourChroma(const PrimaryPicture& picture) {
  if (picture.bits <= 8) return picture.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
  return picture.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE;
}

}  // namespace

Outcome<HeaderFacts> heifHeader(const QByteArray& data) {
  const Outcome<PrimaryPicture> picture = openPrimary(data);
  if (!picture) return picture.failure();
  // 10-bit colour with alpha gives 10 * 3 + 10 = 40.
  const int bits = picture->bits * (picture->grey ? 1 : 3) + (picture->alpha ? picture->bits : 0);
  return HeaderFacts{picture->width, picture->height, bits};
}

Outcome<QImage> decodeHeif(const QByteArray& data) {
  Outcome<PrimaryPicture> picture = openPrimary(data);
  if (!picture) return picture.failure();
  std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  if (!options) return Failure::of(err::OutOfMemory);
  options->strict_decoding = 1;  // a damaged stream fails instead of leaving grey blocks
  heif_image* decoded = nullptr;
  const heif_error error = picture->grey
                               ? heif_decode_image(picture->handle.get(), &decoded, heif_colorspace_monochrome,
                                                   heif_chroma_monochrome, options.get())
                               : heif_decode_image(picture->handle.get(), &decoded, heif_colorspace_RGB,
                                                   colourChroma(*picture), options.get());
  if (error.code != heif_error_Ok) return failureOf(error);
  const std::unique_ptr<heif_image, ImageFree> owned(decoded);
  // The decoded picture may differ from the handle's claim (a transformation);
  // its own planes tell.
  picture->width = heif_image_get_width(decoded, picture->grey ? heif_channel_Y : heif_channel_interleaved);
  picture->height = heif_image_get_height(decoded, picture->grey ? heif_channel_Y : heif_channel_interleaved);
  // openPrimary checked the size the handle claimed; the decoded size may be another, so it is
  // checked again before an image is allocated for it.
  if (!withinPixelLimit(picture->width, picture->height)) return Failure::of(err::NotAnImage);
  const bool premultiplied = heif_image_handle_is_premultiplied_alpha(picture->handle.get()) != 0;
  QImage image = picture->grey ? greyImage(decoded, *picture) : colourImage(decoded, *picture, premultiplied);
  if (image.isNull()) return Failure::of(err::NotAnImage);
  return image;
}

}  // namespace gw::imaging
