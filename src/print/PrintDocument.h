#pragma once
// One print job: opens the document on the printer, lets the caller paint
// its pages and ends the document. A printer that writes a file (PDF) writes
// it beside the target and renames it over the target only when the whole
// document is written, so a failed job never leaves half a file.

#include <QPainter>
#include <functional>

#include "platform/Failure.h"

class QPrinter;

namespace gw {

Status printDocument(QPrinter& printer, const std::function<void(QPainter&)>& paint);

}  // namespace gw
