#pragma once
// What the print preview shows of the printer and how large its page is:
// the printer's name, resolution, copies, orientation and paper code, the
// printable size in inches (Letter and Legal known, other papers asked),
// and the scale from printer dots to preview pixels.

#include <QSize>
#include <QString>
#include <optional>

class QPrinter;

namespace gw {

class Prompter;

enum class PaperOrientation { Portrait, Landscape };

// The paper codes the preview knows.
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperLegal = 5;

struct PrinterDetails {
  QString name;
  int resolution = 0;  // dots per inch
  int copies = 1;
  PaperOrientation orientation = PaperOrientation::Portrait;
  int paperCode = 0;  // 1 Letter, 5 Legal, 0 any other paper
};

PrinterDetails printerDetails(const QPrinter& printer);

// Horizontal and vertical extent of the printable area as the page is
// oriented, in inches.
struct PrintableSize {
  float width = 0;
  float length = 0;
};

// Letter 7.5 x 10.5, Legal 7.5 x 13.5, swapped in landscape; nullopt for
// other papers.
std::optional<PrintableSize> knownPrintableSize(int paperCode, PaperOrientation orientation);
// Asks for width and length; an empty, cancelled or unusable answer (not a
// number above 0) takes 7.5 and 10.5.
PrintableSize askPrintableSize(Prompter& prompter);

// The shortest text that reads back as the same single-precision number.
QString shortestSingleText(float value);
// 7.5" x 10.5"
QString paperSizeText(const PrintableSize& size);

// The preview's window and page sizes in screen pixels and its scale. The
// page has the printable area's proportions, so a picture shows on it at
// the share of the paper it prints at.
struct PreviewGeometry {
  QSize window;
  QSize pageFrame;
  QSize page;
  float previewShortSide = 0;    // screen pixels
  float printableShortSide = 0;  // printer dots
  // Screen pixels per printer dot.
  double scale() const { return printableShortSide > 0 ? double(previewShortSide) / double(printableShortSide) : 0.0; }
};

PreviewGeometry previewGeometry(PaperOrientation orientation, const PrintableSize& size, int resolution,
                                double screenTwipsX, double screenTwipsY);

}  // namespace gw
