// Text in a scalable picture is drawn by every process that renders one
// from outside: the album's thumbnail helpers, the decoding helper and the
// script conversion, each a process of its own with no display. Glyphs are
// compared with librsvg's rendering of the same document by their count of
// dark pixels, since two font rasterisers never agree pixel for pixel.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "AlbumTestSupport.h"
#include "TestEnvironment.h"
#include "album/SlotPicture.h"
#include "album/ThumbnailHelperPool.h"
#include "imaging/ImagingComponent.h"
#include "imaging/IsolatedDecode.h"

namespace gw {
namespace {

constexpr int kSide = 32;

// Black letters on a white field: the letters are the only dark pixels.
// DejaVu is the font fontconfig itself depends on.
const QByteArray kLabelSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">"
    "<rect width=\"32\" height=\"32\" fill=\"#ffffff\"/>"
    "<text x=\"1\" y=\"26\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"26\" fill=\"#000000\">"
    "H<tspan fill=\"#000000\">i</tspan></text></svg>";

int darkPixels(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  int dark = 0;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb pixel = argb.pixel(x, y);
      if (qAlpha(pixel) > 128 && qGray(pixel) < 128) ++dark;
    }
  return dark;
}

QImage renderedByRsvg(const QString& svg, const QString& png) {
  QProcess rsvg;
  rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QString::number(kSide), QStringLiteral("-h"),
                                              QString::number(kSide), QStringLiteral("-o"), png, svg});
  if (!rsvg.waitForFinished(30000) || rsvg.exitStatus() != QProcess::NormalExit || rsvg.exitCode() != 0) return {};
  return QImage(png);
}

// The environment of this process as a script's may be for the programs
// it starts: no display, no runtime folder (a cron job), and Qt told to use
// the X11 platform for windows. A process that took its platform from
// there could not start.
class ScriptLikeEnvironment {
 public:
  ScriptLikeEnvironment() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"}) {
      saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
      qunsetenv(name);
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  ~ScriptLikeEnvironment() {
    for (const Saved& variable : saved_)
      variable.set ? qputenv(variable.name, variable.value) : qunsetenv(variable.name);
  }
  ScriptLikeEnvironment(const ScriptLikeEnvironment&) = delete;
  ScriptLikeEnvironment& operator=(const ScriptLikeEnvironment&) = delete;

 private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  QList<Saved> saved_;
};

QImage thumbnailFrom(std::unique_ptr<ThumbnailHelperPool> pool, const QString& folder) {
  const ThumbnailHelperPool* helpers = pool.get();
  test::AlbumHarness album(folder, std::move(pool));
  album.controller->showAllFiles();
  EXPECT_FALSE(helpers->inProcess());
  EXPECT_EQ(helpers->replacedHelpers(), 0);
  return album.visibleSlots() == 1 ? album.area.slotPicture(0)->picture() : QImage();
}

QImage byTheProgramsThumbnailHelper(const QString& svg, const QString&) {
  return thumbnailFrom(std::make_unique<ThumbnailHelperPool>(), QFileInfo(svg).path());
}

// Half the smallest share the pool gives a helper, with the tests' own
// helper, which starts as the program's does: fontconfig's configuration
// and a font fit beside the decoder.
QImage byAThumbnailHelperUnderASmallShare(const QString& svg, const QString&) {
  HelperPoolOptions options;
  options.program = QStringLiteral(ALBUM_TEST_HELPER);
  options.helpers = 1;
  options.memoryBytesPerHelper = 40ULL << 20;
  return thumbnailFrom(std::make_unique<ThumbnailHelperPool>(options), QFileInfo(svg).path());
}

QImage byTheDecodingHelper(const QString& svg, const QString&) {
  ImagingComponent imaging;
  const Status loaded = imaging::loadContained(imaging, svg, 0, QSize(kSide, kSide));
  EXPECT_TRUE(loaded) << (loaded ? "" : loaded.failure().text.toStdString());
  return imaging.toImage();
}

QImage byTheScriptConversion(const QString& svg, const QString& scratch) {
  const QString png = QDir(scratch).filePath(QStringLiteral("converted.png"));
  QProcess program;
  program.start(QStringLiteral(GLYPHWORK_BINARY_DIR "/glyphwork"), {QStringLiteral("--convert"), svg, png});
  EXPECT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(program.readAllStandardError(), QByteArray()) << "a script's conversion says nothing on standard error";
  return QImage(png);
}

TEST(ScalableText, IsDrawnByEveryProcessThatRendersAPicture) {
  if (!QFileInfo(QStringLiteral(GLYPHWORK_BINARY_DIR "/glyphwork")).isExecutable()) GTEST_SKIP() << "not built";
  QTemporaryDir pictures;
  QTemporaryDir scratch;
  const QString svg = test::writeFile(pictures.filePath(QStringLiteral("label.svg")), kLabelSvg);
  const QImage reference = renderedByRsvg(svg, scratch.filePath(QStringLiteral("rsvg.png")));
  ASSERT_EQ(reference.size(), QSize(kSide, kSide)) << "rsvg-convert (librsvg2-bin) could not render the label";
  const int expected = darkPixels(reference);
  ASSERT_GT(expected, 60) << "the reference shows no letters: is a font installed?";

  const struct {
    const char* renderer;
    std::function<QImage(const QString&, const QString&)> render;
  } renderers[] = {
      {"the program's thumbnail helper", byTheProgramsThumbnailHelper},
      {"a thumbnail helper under a small share", byAThumbnailHelperUnderASmallShare},
      {"the decoding helper", byTheDecodingHelper},
      {"glyphwork --convert", byTheScriptConversion},
  };
  const ScriptLikeEnvironment environment;
  for (const auto& row : renderers) {
    SCOPED_TRACE(row.renderer);
    const QImage picture = row.render(svg, scratch.path());
    ASSERT_EQ(picture.size(), QSize(kSide, kSide));
    // The white field is there, and letters about as heavy as librsvg's.
    EXPECT_EQ(QColor(picture.pixel(31, 0)), QColor(Qt::white));
    const int dark = darkPixels(picture);
    EXPECT_GE(dark, expected * 2 / 3) << "dark pixels " << dark << ", librsvg's " << expected;
    EXPECT_LE(dark, expected * 3 / 2) << "dark pixels " << dark << ", librsvg's " << expected;
  }
}

}  // namespace
}  // namespace gw
