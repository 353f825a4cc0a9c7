#pragma once
// The resolution a job on a printer is really printed at. Qt's printers
// report 1200 dots per inch whatever the device does; a CUPS queue answers
// with its default "printer-resolution" (what a job that asks for none
// gets, as the program's jobs do). A printer writing a file keeps the
// resolution it was given.

class QPrinter;

namespace gw {

// When a queue names no resolution and offers several: the common office
// printer's.
inline constexpr int kFallbackDotsPerInch = 300;

int printerDotsPerInch(const QPrinter& printer);

// Makes one printer dot one dot of the device: every position and size a
// job gives in dots then means on paper what it means on that printer.
void fitToDeviceResolution(QPrinter& printer);

}  // namespace gw
