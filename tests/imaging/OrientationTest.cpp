// Photos whose orientation tag asks for a turn are read upright, as PIL's
// ImageOps.exif_transpose (ImageMagick for TIFF) shows them, in every container that carries the
// tag; their size is given upright; files written carry no turning tag.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <array>

#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "imaging/headers/ExifOrientation.h"
#include "imaging/FormatCodes.h"
#include "imaging/ImagingComponent.h"
#include "imaging/MagickCodec.h"
#include "imaging/UprightPicture.h"

using gw::ImagingComponent;
using gw::imaging::ExifOrientation;
using gw::imaging::exifOrientationOf;

namespace {

// A 48 x 24 picture of flat 8 x 8 blocks of distinct colours (so that JPEG
// keeps them closely), saved by PIL with each orientation 1 to 8 in each
// container: o<N>.jpg, o<N>.png, o<N>.webp, o<N>.tif, and in a palette
// (o<N>-palette.png) and at 1 bit a pixel (o<N>-mono.tif).
const char* kMakePhotos =
    "import sys\n"
    "from PIL import Image\n"
    "im = Image.new('RGB', (48, 24))\n"
    "for y in range(24):\n"
    "    for x in range(48):\n"
    "        bx, by = x // 8, y // 8\n"
    "        im.putpixel((x, y), (bx * 50, by * 120, 255 - bx * 40 if by != 1 else 0))\n"
    "for o in range(1, 9):\n"
    "    exif = Image.Exif()\n"
    "    exif[274] = o\n"
    "    base = '%s/o%d' % (sys.argv[1], o)\n"
    "    im.save(base + '.jpg', quality=100, subsampling=0, exif=exif.tobytes())\n"
    "    im.save(base + '.png', exif=exif.tobytes())\n"
    "    im.save(base + '.webp', lossless=True, exif=exif.tobytes())\n"
    "    im.save(base + '.tif', tiffinfo={274: o})\n"
    "    im.convert('P').save(base + '-palette.png', exif=exif.tobytes())\n"
    "    im.convert('1').save(base + '-mono.tif', tiffinfo={274: o})\n"
    "print('ok')\n";

// The orientation PIL finds in a file (1 when it finds none).
const char* kPilOrientation =
    "import sys\n"
    "from PIL import Image\n"
    "print(Image.open(sys.argv[1]).getexif().get(274, 1))\n";

class OrientedPhotos : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new gw::test::ScratchFolder;
    std::string why;
    made_ = gw::test::outputOfPython(kMakePhotos, {folder_->path(QString())}, &why).trimmed() == "ok";
    if (!made_) std::cerr << "PIL could not make the photos: " << why << "\n";
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static QString photo(int orientation, const char* extension) {
    return folder_->path(QStringLiteral("o%1%2").arg(orientation).arg(QLatin1String(extension)));
  }

  static inline gw::test::ScratchFolder* folder_ = nullptr;
  static inline bool made_ = false;
};

// How each photo's name ends.
constexpr std::array<const char*, 6> kContainers{".jpg", ".png", ".webp", ".tif", "-palette.png", "-mono.tif"};

bool endsWith(const char* name, const char* ending) { return QByteArray(name).endsWith(ending); }

const char* magickCoderOf(const char* ending) {
  if (endsWith(ending, ".jpg")) return "JPEG";
  if (endsWith(ending, ".png")) return "PNG";
  if (endsWith(ending, ".webp")) return "WEBP";
  return "TIFF";
}

TEST_F(OrientedPhotos, EveryOrientationOfEveryContainerReadsAsPilShowsIt) {
  ASSERT_TRUE(made_);
  for (const char* extension : kContainers) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      const QString path = photo(orientation, extension);
      SCOPED_TRACE(path.toStdString());
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      EXPECT_EQ(int(exifOrientationOf(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size()))),
                orientation);

      // PIL 9.4 turns a TIFF picture once as it decodes it and again in
      // exif_transpose: ImageMagick (libtiff) is the reference there.
      std::string why;
      const bool tiff = endsWith(extension, ".tif");
      const QImage expected =
          tiff ? gw::test::readUprightWithImageMagick(path, &why) : gw::test::readUprightWithPil(path, &why);
      ASSERT_FALSE(expected.isNull()) << why;
      ImagingComponent component;
      ASSERT_TRUE(component.load(path));
      const QImage shown = component.toImage();
      ASSERT_EQ(shown.size(), expected.size());
      // Two JPEG decoders may differ by a step or two of rounding.
      const bool jpeg = endsWith(extension, ".jpg");
      EXPECT_TRUE(jpeg ? gw::test::sameColours(shown, expected, 3) : gw::test::samePixels(shown, expected, &why))
          << why;

      const gw::Outcome<gw::ImageFileInfo> info = ImagingComponent::fileInfo(path);
      ASSERT_TRUE(info);
      EXPECT_EQ(QSize(info->width, info->height), expected.size());

      // Magick++, the other decoder, gives the stored rows too: turned
      // once, by the same step.
      const char* coder = magickCoderOf(extension);
      if (!gw::imaging::magickCanUse(coder)) continue;
      const gw::Outcome<QImage> viaMagick = gw::imaging::decodeWithMagick(bytes, coder);
      ASSERT_TRUE(viaMagick);
      const QImage turned = gw::imaging::uprightPicture(*viaMagick, ExifOrientation(orientation));
      ASSERT_EQ(turned.size(), expected.size());
      EXPECT_TRUE(jpeg ? gw::test::sameColours(turned, expected, 3) : gw::test::samePixels(turned, expected, &why))
          << why;
    }
  }
}

// A turned photo converts to its upright size, and the file written turns
// it no further: the converted file reads back at the same size with no
// orientation, here and in PIL.
TEST_F(OrientedPhotos, ConvertedPhotosAreWrittenUprightWithoutATurningTag) {
  ASSERT_TRUE(made_);
  const std::array<std::pair<int, const char*>, 4> targets{{{gw::format::Jpeg, "jpg"},
                                                            {gw::format::Png, "png"},
                                                            {gw::format::WebpLossless, "webp"},
                                                            {gw::format::TiffLzw, "tif"}}};
  for (const char* extension : kContainers) {
    ImagingComponent component;
    ASSERT_TRUE(component.load(photo(6, extension)));
    ASSERT_EQ(component.bitmapSize(), QSize(24, 48));
    for (const auto& [code, targetExtension] : targets) {
      const QString written =
          folder_->path(QStringLiteral("converted%1.%2").arg(QLatin1String(extension), QLatin1String(targetExtension)));
      SCOPED_TRACE(written.toStdString());
      ASSERT_TRUE(component.save(written, code, 24, 90));
      QFile file(written);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      EXPECT_EQ(exifOrientationOf(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size())),
                ExifOrientation::Upright);
      std::string why;
      EXPECT_EQ(gw::test::outputOfPython(kPilOrientation, {written}, &why).trimmed(), "1") << why;
      const gw::Outcome<gw::ImageFileInfo> info = ImagingComponent::fileInfo(written);
      ASSERT_TRUE(info);
      EXPECT_EQ(QSize(info->width, info->height), QSize(24, 48));
    }
  }
}

// Byte orders, BigTIFF and damaged data, which PIL's writer does not make.
QByteArray tiffWithOrientation(bool bigEndian, bool bigTiff, quint16 type, quint32 value, int cutAt = -1) {
  QByteArray tiff;
  auto put = [&](quint64 number, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
      tiff.append(char((number >> shift) & 0xFF));
    }
  };
  tiff.append(bigEndian ? "MM" : "II");
  put(bigTiff ? 43 : 42, 2);
  if (bigTiff) {
    put(8, 2);
    put(0, 2);
    put(16, 8);
    put(2, 8);  // two entries
  } else {
    put(8, 4);
    put(2, 2);
  }
  const int countBytes = bigTiff ? 8 : 4;
  put(0x0100, 2);  // ImageWidth
  put(3, 2);
  put(1, countBytes);
  put(5, countBytes);
  put(0x0112, 2);  // Orientation
  put(type, 2);
  put(1, countBytes);
  if (type == 3) {
    put(value, 2);
    put(0, countBytes - 2);
  } else {
    put(value, 4);
    put(0, countBytes - 4);
  }
  if (cutAt >= 0) tiff.truncate(cutAt);
  return tiff;
}

QByteArray jpegWith(const QByteArray& segments) { return QByteArray("\xFF\xD8", 2) + segments + "\xFF\xD9"; }

TEST(ExifOrientationReader, ReadsEveryTiffFormAndRefusesDamagedData) {
  const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiffWithOrientation(true, false, 3, 7);
  const QByteArray exifSegment =
      QByteArray("\xFF\xE1", 2) + char((app1.size() + 2) >> 8) + char((app1.size() + 2) & 0xFF) + app1;
  const struct {
    const char* name;
    QByteArray bytes;
    ExifOrientation expected;
  } cases[] = {
      {"big-endian TIFF", tiffWithOrientation(true, false, 3, 8), ExifOrientation::TurnedAnticlockwise},
      {"little-endian TIFF, LONG value", tiffWithOrientation(false, false, 4, 3), ExifOrientation::UpsideDown},
      {"BigTIFF", tiffWithOrientation(false, true, 3, 5), ExifOrientation::Transposed},
      {"big-endian BigTIFF", tiffWithOrientation(true, true, 3, 2), ExifOrientation::Mirrored},
      {"value out of range", tiffWithOrientation(false, false, 3, 9), ExifOrientation::Upright},
      {"value zero", tiffWithOrientation(false, false, 3, 0), ExifOrientation::Upright},
      {"directory cut before the orientation", tiffWithOrientation(false, false, 3, 6, 24), ExifOrientation::Upright},
      {"directory offset past the end", QByteArray("II*\0\xFF\xFF\xFF\x7F", 8), ExifOrientation::Upright},
      {"JPEG after fill bytes", jpegWith(QByteArray("\xFF\xFF\xFF", 3) + exifSegment), ExifOrientation::Transversed},
      {"JPEG with EXIF after the scan", jpegWith(QByteArray("\xFF\xDA\x00\x02", 4) + exifSegment),
       ExifOrientation::Upright},
      {"JPEG segment length past the end",
       jpegWith(QByteArray("\xFF\xE1\xFF\xFF"
                           "Exif\0\0II",
                           12)),
       ExifOrientation::Upright},
      {"JPEG of fill bytes only", QByteArray("\xFF\xD8") + QByteArray(5000, '\xFF'), ExifOrientation::Upright},
      {"PNG chunk length past the end",
       QByteArray("\x89PNG\r\n\x1A\n\xFF\xFF\xFF\xF0"
                  "eXIf",
                  16),
       ExifOrientation::Upright},
      {"WebP chunk past its RIFF size",
       QByteArray("RIFF\x04\0\0\0WEBPEXIF", 16) + tiffWithOrientation(false, false, 3, 6), ExifOrientation::Upright},
      {"empty", QByteArray(), ExifOrientation::Upright},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exifOrientationOf(reinterpret_cast<const std::uint8_t*>(c.bytes.constData()), size_t(c.bytes.size())),
              c.expected);
  }
}

}  // namespace
