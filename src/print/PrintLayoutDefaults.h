#pragma once
// First-run values of the sheet layout: a layout setting never stored reads
// as 0, under which the cells have no size and rows never wrap. Values still
// unset take these, fitted to the printer's resolution (half-inch margins,
// ten cells a row, sixteen rows a page on Letter or A4). Nothing is stored:
// the stored settings stay the user's own.

#include "settings/SharedValues.h"

namespace gw {

void fillUnsetLayout(PrintLayout& layout, int printerDotsPerInch);

}  // namespace gw
