/*
 * Works out the cell sizes, texts and cell positions of a thumbnail sheet. A cell's size comes
 * from the ratio of screen twips to printer twips. SheetCursor walks the cells from its own copy
 * of the layout, so a setting changed during a job does not move cells already planned.
 */
#include "print/SheetLayout.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <cmath>

namespace gw {

namespace {

int roundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

ScreenTwips primaryScreenTwips() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return {twipsPerPixel(screen->logicalDotsPerInchX()), twipsPerPixel(screen->logicalDotsPerInchY())};
}

QSize sheetCellSize(double screenTwipsX, double screenTwipsY, double printerTwipsX, double printerTwipsY, int scale) {
  auto side = [scale](double screen, double printer) {
    // twipsPerPixel gives 0 for an unknown resolution; the side is then 0 instead of a division by
    // zero.
    if (printer <= 0) return 0;
    // A 96 dpi screen has 15 twips a pixel and a 300 dpi printer 4.8, so the ratio is 3.125 and
    // scale 1 gives 100 dots.
    const float ratio = float(screen) / float(printer);
    return roundEven(ratio * 32.0f * float(scale));
  };
  return {side(screenTwipsX, printerTwipsX), side(screenTwipsY, printerTwipsY)};
}

QString sheetEntryPath(const QString& folder, const QString& name) {
  if (folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

QString generalDateTime(const QDateTime& moment) {
  const QLocale locale = QLocale::system();
  return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(moment.time(), QLocale::LongFormat);
}

QString sheetHeaderLine(SheetMode mode, int page, const QString& dateTime, const QString& program) {
  QString line = kSheetProduct + kProgramVersion + QStringLiteral(" (Page ") + QString::number(page) +
                 QStringLiteral(")  [") + dateTime + QLatin1Char(']');
  if (mode == SheetMode::Program) line += QStringLiteral("    ") + program;
  return line;
}

QString listingCaption(qint64 k, const QString& name) { return QString::number(k + 1) + QLatin1Char(':') + name; }

QString programCaption(qint64 iconNumber) { return QStringLiteral("icon ") + QString::number(iconNumber); }

QString sheetProgressTitle(qint64 printed, qint64 total) {
  return QStringLiteral("Printing icon ") + QString::number(printed) + QStringLiteral(" in ") + QString::number(total) +
         QStringLiteral("...");
}

SheetCursor::SheetCursor(const PrintLayout& layout)
    : layout_(layout), x_(layout.imageXOffset), y_(layout.imageYOffset) {}

bool SheetCursor::advance() {
  x_ += layout_.xSpacing;
  // Both counts are compared for equality after the increment, so they must be at least 1. With 3
  // cells a line and 2 lines a page, the sixth call is the first to return true.
  if (++column_ != layout_.imagesPerLine) return false;
  column_ = 0;
  x_ = layout_.imageXOffset;
  ++row_;
  y_ += layout_.ySpacing;
  if (row_ != layout_.linesPerPage) return false;
  row_ = 0;
  y_ = layout_.imageYOffset;
  ++page_;
  return true;
}

}  // namespace gw
