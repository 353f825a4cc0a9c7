/*
 * Checks how SVG pictures are rendered, using rsvg-convert as the independent reference. Small
 * documents are written to a scratch folder, loaded through ImagingComponent with a box to fit,
 * and compared pixel by pixel with what the tool draws. Further tests cover documents that must be
 * refused, outside files that must not be opened, and icons built from a vector. The outside-file
 * test relies on OpenWatch, which has to exist before the load it observes, because it reports
 * only what happens after its creation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QTextStream>
#include <QSet>
#include <QSvgRenderer>
#include <QUrl>
#include <sys/inotify.h>
#include <unistd.h>

#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "icons/IconFile.h"
#include "icons/IconSetCommandLine.h"
#include "imaging/ImagingComponent.h"

using gw::ImagingComponent;
using gw::test::ScratchFolder;

namespace {

// Squares on a 16-unit grid, one of them half transparent: every edge
// falls on a pixel edge at whole multiples of 16, so any two renderers
// agree pixel for pixel there.
const QByteArray kGridSvg =
    "<?xml version=\"1.0\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n"
    "  <rect x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"#ff0000\"/>\n"
    "  <rect x=\"8\" y=\"0\" width=\"8\" height=\"8\" fill=\"#00ff00\" fill-opacity=\"0.5\"/>\n"
    "  <rect x=\"4\" y=\"8\" width=\"12\" height=\"4\" fill=\"#0000ff\"/>\n"
    "</svg>\n";

// Twice as wide as high, given by its view box only.
const QByteArray kWideSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 16\">"
    "<rect x=\"0\" y=\"0\" width=\"16\" height=\"16\" fill=\"#123456\"/>"
    "<rect x=\"16\" y=\"8\" width=\"16\" height=\"8\" fill=\"#fedcba\"/></svg>";

// Draws the document at exactly the given size with the external tool. If the tool fails, no PNG
// appears and the returned image is null, so the comparison that follows fails too. The image is
// decoded into memory before the scratch folder goes out of scope.
QImage renderedByRsvg(const QString& svg, int width, int height) {
  ScratchFolder folder;
  const QString png = folder.path(QStringLiteral("rsvg.png"));
  std::string why;
  EXPECT_TRUE(gw::test::runTool(QStringLiteral("rsvg-convert"),
                                {QStringLiteral("-w"), QString::number(width), QStringLiteral("-h"),
                                 QString::number(height), QStringLiteral("-o"), png, svg},
                                &why))
      << why;
  return QImage(png);
}

// Loads with a box that the picture should fit into and returns the result. A failed load is
// recorded but does not stop the caller, so callers compare the size or pixels of what comes back.
QImage loadedAt(const QString& path, QSize box) {
  ImagingComponent imaging;
  const gw::Status loaded = imaging.load(path, 0, box);
  EXPECT_TRUE(loaded) << (loaded ? "" : loaded.failure().text.toStdString());
  return imaging.toImage();
}

// Option k keeps the source file, which the tests go on using, and f replaces an earlier .gz of
// the same name. The packed copy stays beside the source.
QByteArray gzipped(const QString& path) {
  std::string why;
  EXPECT_TRUE(gw::test::runTool(QStringLiteral("gzip"), {QStringLiteral("-kf9"), path}, &why)) << why;
  return gw::test::readFile(path + QStringLiteral(".gz"));
}

TEST(ScalablePictures, RenderedAtEachSizeAsRsvgRendersThem) {
  ScratchFolder folder;
  const QString svg = gw::test::writeFile(folder.path(QStringLiteral("grid.svg")), kGridSvg);
  const QString svgz = gw::test::writeFile(folder.path(QStringLiteral("grid.svgz")), gzipped(svg));
  // Both paths are compared with the drawing of the plain file, so unpacking has to give the same
  // picture. At side 48 one unit is 3 pixels: the blue bar starting at (4, 8) begins at pixel (12,
  // 24), with no partly covered pixels.
  for (const QString& path : {svg, svgz}) {
    for (int side : {16, 32, 48, 64}) {
      SCOPED_TRACE(path.toStdString() + " at " + std::to_string(side));
      std::string why;
      // Half-transparent edges may round one step apart; everything else is exact.
      EXPECT_TRUE(gw::test::closePixels(loadedAt(path, QSize(side, side)), renderedByRsvg(svg, side, side), 1, &why))
          << why;
    }
  }
  // Empty box: the picture's own size.
  EXPECT_EQ(loadedAt(svg, QSize()).size(), QSize(16, 16));
}

TEST(ScalablePictures, KeepsItsProportionsInsideTheBox) {
  ScratchFolder folder;
  const QString svg = gw::test::writeFile(folder.path(QStringLiteral("wide.svg")), kWideSvg);
  // The smaller of the two scales wins and the image is not padded to the box: 32 x 16 units in 32
  // x 32 give min(1, 2) = 1, hence 32 x 16. In the 64 x 64 box below, min(2, 4) = 2 gives 64 x 32.
  const QImage thumbnail = loadedAt(svg, QSize(32, 32));
  ASSERT_EQ(thumbnail.size(), QSize(32, 16));
  std::string why;
  // Both rectangles are opaque and lie on whole pixels, so no difference is tolerated.
  EXPECT_TRUE(gw::test::closePixels(thumbnail, renderedByRsvg(svg, 32, 16), 0, &why)) << why;
  EXPECT_EQ(loadedAt(svg, QSize(64, 64)).size(), QSize(64, 32));

  // Its own size is the view box's when the root gives no width and height.
  const gw::Outcome<gw::ImageFileInfo> info = ImagingComponent::fileInfo(svg);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->width, 32);
  EXPECT_EQ(info->height, 16);
  EXPECT_EQ(info->bitsPerPixel, 32);
  EXPECT_EQ(info->format, "svg");
}

TEST(ScalablePictures, PicturesOfPixelsIgnoreTheRenderSize) {
  ScratchFolder folder;
  const QString png = folder.path(QStringLiteral("a.png"));
  ASSERT_TRUE(gw::test::fourColourPicture().save(png));
  // The box applies to vector pictures. A PNG keeps its stored size, neither enlarged nor shrunk
  // to fit.
  EXPECT_EQ(loadedAt(png, QSize(32, 32)).size(), gw::test::fourColourPicture().size());
}

TEST(ScalablePictures, BrokenDocumentsAreNoPictures) {
  ScratchFolder folder;
  // The whole document is written only to be compressed; the packed bytes are then cut in half for
  // one of the cases.
  const QString whole = gw::test::writeFile(folder.path(QStringLiteral("whole.svg")), kGridSvg);
  const QByteArray packed = gzipped(whole);
  // Ten entities, each ten of the one before: 10^10 characters.
  QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a0 \"xxxxxxxxxx\">";
  // The first round defines a1 as ten references to a0, so a1 stands for 100 characters. Each
  // later round multiplies the length by ten again, though the document itself stays small.
  for (int i = 1; i < 10; ++i)
    laughs += "<!ENTITY a" + QByteArray::number(i) + " \"" +
              QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
  // The title uses a9, and that reference is what starts the expansion. A title is not drawn, so
  // the refusal has to come from reading the document.
  laughs += "]><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><title>&a9;</title></svg>";
  struct Case {
    const char* name;
    const char* file;
    QByteArray bytes;
  };
  // The HTML case holds a valid svg element further down: the root element decides. All of the
  // cases must end in the same error number, whether the fault is in the packing, the markup or
  // the size.
  const Case cases[] = {
      {"cut short", "cut.svg", kGridSvg.left(kGridSvg.size() / 2)},
      {"compressed, cut short", "cut.svgz", packed.left(packed.size() / 2)},
      {"another root", "page.svg", "<html><body><svg width='4' height='4'/></body></html>"},
      {"entities that expand past the parser's limit", "laughs.svg", laughs},
      {"an empty size", "empty.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = gw::test::writeFile(folder.path(QLatin1String(c.file)), c.bytes);
    ImagingComponent imaging;
    const gw::Status loaded = imaging.load(path, 0, QSize(32, 32));
    // Stops here if a document was accepted, because the next line asks for the failure.
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.failure().number, gw::err::NotAnImage);
  }
}

// Which files of a folder are opened while the watch lives (inotify).
class OpenWatch {
 public:
  // Non-blocking reads let opened() empty the queue and return instead of waiting for an event.
  // Close-on-exec keeps the descriptor out of programs the tests start.
  explicit OpenWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    // Watching the folder reports opens of the files directly in it, with their names, from this
    // moment on.
    EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN), 0);
  }
  ~OpenWatch() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  // Moves all waiting events into names_ and then looks the name up. Reading removes events from
  // the queue, so the names are kept: asking about red.png first does not lose an open of red.css.
  bool opened(const QString& name) const {
    // The buffer is read as inotify_event structures and therefore needs their alignment.
    alignas(inotify_event) char buffer[64 * 1024];
    // An empty queue makes read() return -1, which ends the loop.
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Events about the folder itself carry no name.
        if (event->len > 0) names_.insert(QFile::decodeName(event->name));
        // The name field is padded with zero bytes and len counts the padding. For red.png the
        // step is 16 bytes of header plus 16 of name, 32 in all.
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    return names_.contains(name);
  }

 private:
  int fd_;
  mutable QSet<QString> names_;
};

// Qt SVG by itself draws the file an <image> names and reads the style
// sheet of an xml-stylesheet instruction. Here neither file is opened, and
// the images, were they drawn, would paint the picture red.
TEST(ScalablePictures, ReadNothingOutsideThemselves) {
  ScratchFolder folder;
  const QString red = folder.path(QStringLiteral("red.png"));
  QImage redPicture(4, 4, QImage::Format_RGB32);
  redPicture.fill(qRgb(255, 0, 0));
  ASSERT_TRUE(redPicture.save(red));
  gw::test::writeFile(folder.path(QStringLiteral("red.css")), "rect { fill: #ff0000; }");
  const QString redUrl = QUrl::fromLocalFile(red).toString();
  // An SVG inside the SVG, which itself names the red file by absolute path. It checks that the
  // ban also holds one level down.
  const QByteArray nestedSvg = ("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                                "width='16' height='16'><image width='16' height='16' xlink:href='" +
                                red.toUtf8() + "'/></svg>")
                                   .toBase64();
  // The content goes after a white rectangle that fills the picture, so an image that was drawn
  // would cover it. The second argument lands before the root element, where a style sheet
  // instruction or a document type belongs.
  const auto document = [](const QByteArray& inside, const QByteArray& before = {}) {
    return before +
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"16\" "
           "height=\"16\"><rect width=\"16\" height=\"16\" fill=\"#ffffff\"/>" +
           inside + "</svg>";
  };
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"image beside it", document("<image width=\"16\" height=\"16\" xlink:href=\"red.png\"/>")},
      {"image by absolute path", document("<image width=\"16\" height=\"16\" xlink:href=\"" + red.toUtf8() + "\"/>")},
      {"image by file URL", document("<image width=\"16\" height=\"16\" xlink:href=\"" + redUrl.toUtf8() + "\"/>")},
      {"image by plain href", document("<image width=\"16\" height=\"16\" href=\"" + red.toUtf8() + "\"/>")},
      {"image under another prefix",
       document("<image xmlns:l=\"http://www.w3.org/1999/xlink\" width=\"16\" height=\"16\" l:href=\"" + red.toUtf8() +
                "\"/>")},
      {"embedded SVG naming a file",
       document("<image width=\"16\" height=\"16\" xlink:href=\"data:image/svg+xml;base64," + nestedSvg + "\"/>")},
      {"style sheet instruction", document({}, "<?xml-stylesheet type=\"text/css\" href=\"" +
                                                   folder.path(QStringLiteral("red.css")).toUtf8() + "\"?>\n")},
      {"external entity",
       document("&outside;", "<!DOCTYPE svg [<!ENTITY outside SYSTEM \"" + red.toUtf8() + "\">]>\n")},
  };
  // Qt SVG alone opens the style sheet (the watch sees it, so it works).
  const OpenWatch control(folder.path(QString()));
  // The case is looked up by its name, so this text must stay equal to the one in the table. The
  // string_view compares the characters, not the pointers.
  const Case* styleSheet = std::find_if(std::begin(cases), std::end(cases), [](const Case& c) {
    return std::string_view(c.name) == "style sheet instruction";
  });
  QSvgRenderer(styleSheet->bytes).isValid();
  // Shows that the watch can notice such an open. Without this, the expectations of "not opened"
  // below could hold merely because nothing was ever reported.
  EXPECT_TRUE(control.opened(QStringLiteral("red.css")));

  // The current folder belongs to the whole process, so the old one is kept and set again after
  // the loop.
  const QString oldFolder = QDir::currentPath();
  QDir::setCurrent(folder.path(QString()));  // where a relative name would be looked for
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = gw::test::writeFile(folder.path(QStringLiteral("outside.svg")), c.bytes);
    // A new watch for each case, made after the document is written, so that it sees the opens of
    // this load and none from earlier cases.
    const OpenWatch watch(folder.path(QString()));
    const QImage picture = loadedAt(path, QSize(16, 16));
    ASSERT_EQ(picture.size(), QSize(16, 16));
    // The centre would be red if the image had been drawn over the rectangle or the style sheet
    // had recoloured it.
    EXPECT_EQ(picture.pixel(8, 8), qRgb(255, 255, 255));
    EXPECT_FALSE(watch.opened(QStringLiteral("red.png")));
    EXPECT_FALSE(watch.opened(QStringLiteral("red.css")));
  }
  QDir::setCurrent(oldFolder);

  // A picture of pixels embedded in the document is part of it and is drawn.
  QByteArray png;
  // This is the counterpart to the cases above: it shows that images are drawn at all, so the
  // white results do not come from a renderer that skips every image element.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(redPicture.save(&buffer, "PNG"));
  const QString embedded = gw::test::writeFile(
      folder.path(QStringLiteral("embedded.svg")),
      document("<image width=\"16\" height=\"16\" xlink:href=\"data:image/png;base64," + png.toBase64() + "\"/>"));
  EXPECT_EQ(loadedAt(embedded, QSize(16, 16)).pixel(8, 8), qRgb(255, 0, 0));
}

// Builds an icon through the command line and compares each entry with the reference drawing at
// that entry's size. The sizes 16, 48 and 256 are whole multiples of the 16-unit grid, so the
// edges again fall on pixel edges.
TEST(ScalablePictures, EveryIconSizeIsRenderedFromTheVector) {
  ScratchFolder folder;
  const QString svg = gw::test::writeFile(folder.path(QStringLiteral("grid.svg")), kGridSvg);
  const QString icon = folder.path(QStringLiteral("grid.ico"));
  QString printed, errors;
  QTextStream out(&printed), err(&errors);
  const std::optional<int> status =
      gw::runIconSetCommandLine({QStringLiteral("glyphwork"), QStringLiteral("--make-icon"), svg, icon,
                                 QStringLiteral("--sizes"), QStringLiteral("16,48,256")},
                                out, err);
  // The status is optional, and an empty one is not equal to 0, so this also fails when the
  // command line was not recognised as an icon request.
  ASSERT_EQ(status, 0) << errors.toStdString();
  const QByteArray bytes = gw::test::readFile(icon);
  const gw::Outcome<QList<gw::IconEntryInfo>> entries = gw::readIconDirectory(bytes);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 3);
  for (int i = 0; i < 3; ++i) {
    const gw::Outcome<gw::IconImage> entry = gw::decodeIconEntry(bytes, i);
    ASSERT_TRUE(entry);
    const QImage picture = gw::iconToArgb(*entry);
    SCOPED_TRACE(picture.width());
    std::string why;
    EXPECT_TRUE(gw::test::closePixels(picture, renderedByRsvg(svg, picture.width(), picture.height()), 1, &why)) << why;
  }
}

}  // namespace
