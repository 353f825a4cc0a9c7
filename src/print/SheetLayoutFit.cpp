#include "print/SheetLayoutFit.h"

#include <QFontMetrics>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "print/PrinterPen.h"
#include "print/PrinterResolution.h"
#include "print/SheetLayout.h"
#include "settings/Settings.h"

namespace gw {

namespace {

// Distances of the worked-out layout, in inches.
constexpr double kLeftMargin = 0.5;
constexpr double kTopMargin = 0.8;
constexpr double kPitch = 0.75;  // a dozen caption characters
constexpr double kGap = 0.04;    // between a cell, its caption and the next row
constexpr double kEdge = 0.25;   // kept free at the right and bottom edges

// Cells of the given pitch, each needing `need` dots, that fit from `start`
// before `end`; at least one.
int countThatFits(int start, int end, int pitch, int need) {
  if (pitch <= 0) return 1;
  const int room = end - start - need;
  return room < 0 ? 1 : room / pitch + 1;
}

}  // namespace

SheetDevice sheetDeviceOf(QPrinter& printer, double screenTwipsX, double screenTwipsY) {
  SheetDevice device;
  device.dotsPerInch = printer.resolution();
  device.printable = printer.pageRect(QPrinter::DevicePixel).size().toSize();
  device.lineHeight = QFontMetrics(QFont(sheetFont(), &printer), &printer).height();
  device.screenTwipsX = screenTwipsX;
  device.screenTwipsY = screenTwipsY;
  return device;
}

LayoutChoice LayoutChoice::all() {
  LayoutChoice choice;
  choice.fields.insert(kLayoutFields.begin(), kLayoutFields.end());
  choice.caption = true;
  return choice;
}

LayoutChoice LayoutChoice::ofUser(const PrintLayout& held, const std::set<LayoutField>& setThisRun) {
  LayoutChoice choice;
  for (LayoutField field : kLayoutFields)
    if (setThisRun.count(field) || valueOf(held, field) != 0 || !settings::read(settingOf(field)).isEmpty())
      choice.fields.insert(field);
  choice.caption = !settings::read(settings::PrintIconCaption).isEmpty();
  return choice;
}

SheetLayoutInUse fitSheetLayout(const PrintLayout& held, const LayoutChoice& chosen, const SheetDevice& device) {
  const int dpi = device.dotsPerInch > 0 ? device.dotsPerInch : kFallbackDotsPerInch;
  auto dots = [dpi](double inches) { return int(std::lround(inches * dpi)); };
  SheetLayoutInUse inUse;
  PrintLayout& layout = inUse.layout;
  // The user's value, else the one worked out here.
  auto pick = [&](LayoutField field, qint32 worked) {
    setValue(layout, field, chosen.fields.count(field) ? valueOf(held, field) : worked);
    return valueOf(layout, field);
  };
  const int gap = dots(kGap);
  const int line = std::max(device.lineHeight, 1);

  pick(LayoutField::PrintScale, 1);
  inUse.cellSize = sheetCellSize(device.screenTwipsX, device.screenTwipsY, twipsPerPixel(dpi), twipsPerPixel(dpi),
                                 layout.printScale);
  const QSize cell = inUse.cellSize;
  const int captionLeft = pick(LayoutField::CaptionLeft, 0);
  const int captionTop = pick(LayoutField::CaptionTop, cell.height() + gap);
  const int pitch = pick(LayoutField::XSpacing, std::max(dots(kPitch), cell.width() + 2 * gap));
  // The lowest thing a row draws: its cells or its captions.
  const int rowBottom = std::max(cell.height(), captionTop + line);
  const int rowPitch = pick(LayoutField::YSpacing, rowBottom + 2 * gap);
  const int left = pick(LayoutField::ImageLeft, dots(kLeftMargin));
  // Page 1's header block (the header and three lines under it) ends
  // above the first row.
  const int top = pick(LayoutField::ImageTop, std::max(dots(kTopMargin), kFirstHeaderTop + 4 * line + gap));

  if (!chosen.fields.count(LayoutField::XSpacing))
    inUse.captionRoom = std::max(1, pitch - gap - std::max(captionLeft, 0));
  const int cellRoom = std::max(cell.width(), inUse.captionRoom);
  pick(LayoutField::ImagesPerLine,
       std::min(countThatFits(left, device.printable.width() - dots(kEdge), pitch, cellRoom), 32767));
  pick(LayoutField::LinesPerPage,
       std::min(countThatFits(top, device.printable.height() - dots(kEdge), rowPitch, rowBottom), 32767));

  const bool anyWorkedOut = chosen.fields.size() < kLayoutFields.size();
  layout.printIconCaption = chosen.caption ? held.printIconCaption : (held.printIconCaption || anyWorkedOut);
  return inUse;
}

}  // namespace gw
