/*
 * Compresses a picture with libjpeg into a buffer in memory and returns a copy of it. The picture
 * is first brought to one grey byte or three RGB bytes a pixel, so its rows can go to libjpeg as
 * they lie. libjpeg's own error exit would end the process; here it jumps back into encodeJpeg,
 * which cleans up and returns a failure.
 */
#include "imaging/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "imaging/ColourReduction.h"
#include "imaging/JpegQuality.h"

namespace gw::imaging {

namespace {

// base must stay the first member: libjpeg knows just the pointer to it, and onError casts that
// pointer back to the whole structure to reach jump.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

void silent(j_common_ptr) {}

}  // namespace

Outcome<QByteArray> encodeJpeg(const QImage& image, int bits, Subsampling subsampling, int qualityFactor) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (bits != 8 && bits != 24) return Failure::of(err::InvalidPropertyValue);
  if (image.width() > JPEG_MAX_DIMENSION || image.height() > JPEG_MAX_DIMENSION)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  // JPEG has no transparency, so the picture is made opaque before the conversion drops the alpha
  // channel.
  const QImage pixels = bits == 8 ? toOpaqueRgb(image).convertToFormat(QImage::Format_Grayscale8)
                                  : toOpaqueRgb(image).convertToFormat(QImage::Format_RGB888);

  jpeg_compress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.output_message = silent;
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  // Everything libjpeg allocates is freed by jpeg_destroy_compress; the
  // output buffer by free().
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return Failure::of(err::ImagingFirst, QStringLiteral("The JPEG writer failed."));
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &length);
  info.image_width = JDIMENSION(pixels.width());
  info.image_height = JDIMENSION(pixels.height());
  info.input_components = bits == 8 ? 1 : 3;
  info.in_color_space = bits == 8 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that is set before this call. Quality and sampling
  // factors come after it, as it would overwrite them.
  jpeg_set_defaults(&info);
  // TRUE holds the quantisation steps to 255, as baseline JPEG needs. Factor 255 gives quality 1,
  // which scales a step of 16 to 800, stored as 255.
  jpeg_set_quality(&info, jpegQualityOfFactor(qualityFactor), TRUE);
  if (bits == 24) {
    int horizontal = 1;
    int vertical = 1;
    switch (subsampling) {
      case Subsampling::S444: break;
      case Subsampling::S422: horizontal = 2; break;
      case Subsampling::S411: horizontal = 4; break;
      case Subsampling::S420:
        horizontal = 2;
        vertical = 2;
        break;
    }
    // The factors count samples relative to chroma, which stays at 1 x 1. S420 sets luma to 2 x 2,
    // so one chroma sample covers four pixels; S411 sets 4 x 1, one for four pixels in a row.
    info.comp_info[0].h_samp_factor = horizontal;
    info.comp_info[0].v_samp_factor = vertical;
    for (int chroma = 1; chroma < 3; ++chroma) {
      info.comp_info[chroma].h_samp_factor = 1;
      info.comp_info[chroma].v_samp_factor = 1;
    }
  }
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.constScanLine(int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // buffer and length are final once jpeg_finish_compress has run, and the bytes are copied before
  // the buffer is freed.
  QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(length));
  std::free(buffer);
  return bytes;
}

}  // namespace gw::imaging
