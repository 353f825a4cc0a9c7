#pragma once
// File menu, "Select &TWAIN Source": lists the scanners SANE offers and
// remembers the chosen one (settings::ScannerDevice) for the scanner window.
// With no scanner, says so.

#include <QList>
#include <functional>
#include <optional>

#include "icons/scanner/ScannerDevice.h"
#include "settings/AppContext.h"

class QWidget;

namespace gw {

// Shows the list and returns the chosen row (nullopt when cancelled).
using SourceChooser = std::function<std::optional<int>(const QList<ScannerSource>& sources, int preselected)>;

// The menu command: SANE's devices in ScannerSourceDialog over parent.
void selectScannerSource(AppContext& context, QWidget* parent = nullptr);
void selectScannerSource(AppContext& context, ScannerDevice& device, const SourceChooser& choose);

QString noScannerMessage();

}  // namespace gw
