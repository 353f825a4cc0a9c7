/*
 * Works out what paper the preview stands for and how large to draw it. A printer's details give a
 * paper code and orientation; a code of 0 has no known printable size, which leaves the size to be
 * asked for. The size and the printer's resolution then yield the pixel geometry, whose scale()
 * turns printer dots into preview pixels. Sizes are in inches as the page is oriented, so the
 * landscape branch takes the length as the short side.
 */
#include "print/PreviewPaper.h"

#include <QPageLayout>
#include <QPrinter>
#include <cmath>

#include "platform/Prompter.h"
#include "settings/SettingValue.h"

namespace gw {

namespace {

constexpr float kDefaultWidth = 7.5f;
constexpr float kDefaultLength = 10.5f;
// The sunken panel around the preview page.
constexpr QSize kPageFrameBorder(7, 5);

// Rounds to the nearest pixel: 2550 twips at 15 to the pixel are 170. A scale of 0 or less gives 0
// instead of a division by zero.
int twipsToPixels(double twips, double twipsPerPixel) {
  return twipsPerPixel > 0 ? int(std::lround(twips / twipsPerPixel)) : 0;
}

float askedInches(Prompter& prompter, const QString& prompt, const QString& title, const QString& suggested,
                  float fallback) {
  const std::optional<QString> answer = prompter.input(title, prompt, suggested);
  if (!answer || answer->trimmed().isEmpty()) return fallback;
  const float inches = float(settings::leadingNumber(answer->trimmed()));
  // No page can be 0 inches long: that would divide the preview by zero.
  return inches > 0 && std::isfinite(inches) ? inches : fallback;
}

}  // namespace

PrinterDetails printerDetails(const QPrinter& printer) {
  PrinterDetails details;
  details.name = printer.printerName();
  // A print to a file may have no printer name, so the file name stands in for it.
  if (details.name.isEmpty() && !printer.outputFileName().isEmpty()) details.name = printer.outputFileName();
  details.resolution = printer.resolution();
  details.copies = printer.copyCount();
  const QPageLayout layout = printer.pageLayout();
  details.orientation =
      layout.orientation() == QPageLayout::Landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait;
  switch (layout.pageSize().id()) {
    case QPageSize::Letter: details.paperCode = kPaperLetter; break;
    case QPageSize::Legal: details.paperCode = kPaperLegal; break;
    default: details.paperCode = 0; break;
  }
  return details;
}

std::optional<PrintableSize> knownPrintableSize(int paperCode, PaperOrientation orientation) {
  std::optional<PrintableSize> size;
  if (paperCode == kPaperLetter) size = PrintableSize{7.5f, 10.5f};
  if (paperCode == kPaperLegal) size = PrintableSize{7.5f, 13.5f};
  // Letter becomes 10.5 wide and 7.5 long.
  if (size && orientation == PaperOrientation::Landscape) std::swap(size->width, size->length);
  return size;
}

PrintableSize askPrintableSize(Prompter& prompter) {
  PrintableSize size;
  size.width = askedInches(prompter, QStringLiteral("Please enter paper width (in inches)"),
                           QStringLiteral("PAPER WIDTH"), QStringLiteral("8.5"), kDefaultWidth);
  size.length = askedInches(prompter, QStringLiteral("Please enter paper length (in inches)"),
                            QStringLiteral("PAPER LENGTH"), QStringLiteral("11"), kDefaultLength);
  return size;
}

// Tries one significant digit more each time until the text reads back equal: 7.5 gives "8" first,
// then "7.5".
QString shortestSingleText(float value) {
  for (int digits = 1; digits <= 9; ++digits) {
    const QString text = QString::number(double(value), 'g', digits);
    // "1e+02" reads back as 100 too; the plain form is wanted.
    if (text.contains(QLatin1Char('e')) && digits < 9) continue;
    if (text.toFloat() == value) return text;
  }
  // NaN equals nothing, itself included, so no text matches and it ends up here.
  return QString::number(double(value), 'g', 9);
}

QString paperSizeText(const PrintableSize& size) {
  return shortestSingleText(size.width) + QStringLiteral("\" x ") + shortestSingleText(size.length) + QLatin1Char('"');
}

PreviewGeometry previewGeometry(PaperOrientation orientation, const PrintableSize& size, int resolution,
                                double screenTwipsX, double screenTwipsY) {
  PreviewGeometry geometry;
  // The short side is 2550 twips; the long side follows the printable
  // area, so the page has the shape of the paper it stands for.
  const float width = size.width > 0 ? size.width : kDefaultWidth;
  // Width and length are divisors below, so neither may be 0.
  const float length = size.length > 0 ? size.length : kDefaultLength;
  if (orientation == PaperOrientation::Portrait) {
    geometry.window = {twipsToPixels(7200, screenTwipsX), twipsToPixels(5700, screenTwipsY)};
    const int across = twipsToPixels(2550, screenTwipsX);
    // At 15 twips per pixel a Letter page is 170 across and 170 * 10.5 / 7.5 = 238 down.
    geometry.page = {across, int(std::lround(across * double(length) / double(width)))};
    geometry.previewShortSide = screenTwipsX > 0 ? float(2550 / screenTwipsX) : 0;
    // Letter at 300 dots per inch is 2250 dots across, so scale() is 170 / 2250, about 0.076
    // pixels per dot.
    geometry.printableShortSide = size.width * float(resolution);
  } else {
    geometry.window = {twipsToPixels(8000, screenTwipsX), twipsToPixels(5700, screenTwipsY)};
    // The short side now runs down, so the vertical scale applies to it and the width is derived.
    const int down = twipsToPixels(2550, screenTwipsY);
    geometry.page = {int(std::lround(down * double(width) / double(length))), down};
    geometry.previewShortSide = screenTwipsY > 0 ? float(2550 / screenTwipsY) : 0;
    geometry.printableShortSide = size.length * float(resolution);
  }
  geometry.pageFrame = geometry.page + kPageFrameBorder;
  return geometry;
}

}  // namespace gw
