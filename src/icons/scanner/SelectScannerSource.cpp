#include "icons/scanner/SelectScannerSource.h"

#include <QCoreApplication>

#include "icons/scanner/SaneScanner.h"
#include "icons/scanner/ScannerSourceDialog.h"
#include "settings/Settings.h"

namespace gw {

QString noScannerMessage() {
  return QStringLiteral(
      "No scanner was found.\nConnect a scanner that SANE supports (see \"scanimage -L\") and try again.");
}

void selectScannerSource(AppContext& context, QWidget* parent) {
  SaneScanner scanner;
  selectScannerSource(context, scanner, [parent](const QList<ScannerSource>& sources, int preselected) {
    return ScannerSourceDialog::choose(sources, preselected, parent);
  });
}

void selectScannerSource(AppContext& context, ScannerDevice& device, const SourceChooser& choose) {
  const Outcome<QList<ScannerSource>> sources = [&] {
    const BusyPointer busy;
    return device.sources();
  }();
  if (!sources) {
    const Failure& failure = sources.failure();
    if (failure.number == err::ScanCancelled) return;
    context.prompter.message(QCoreApplication::applicationName(),
                             QStringLiteral("Error number %1\n%2").arg(failure.number).arg(failure.text),
                             MessageIcon::None, Buttons::Ok);
    return;
  }
  if (sources->isEmpty()) {
    context.prompter.message(QStringLiteral("FYI"), noScannerMessage(), MessageIcon::Information, Buttons::Ok);
    return;
  }

  const QString current = settings::read(settings::ScannerDevice);
  int preselected = 0;
  for (int i = 0; i < sources->size(); ++i)
    if (sources->at(i).name == current) preselected = i;

  const std::optional<int> chosen = choose(*sources, preselected);
  if (!chosen || *chosen < 0 || *chosen >= sources->size()) return;
  settings::write(settings::ScannerDevice, sources->at(*chosen).name);
}

}  // namespace gw
