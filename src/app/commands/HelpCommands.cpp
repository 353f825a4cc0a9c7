#include "app/commands/HelpCommands.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/Paths.h"

namespace gw {

void HelpCommands::ShowHelpContents() {
  const QString path = withTrailingSlash(context_.values.appFolder) + helpFileName();
  if (helpViewer_) {
    helpViewer_(path);
    return;
  }
  ShowTextFile(helpFileName());
}

void HelpCommands::ShowTextFile(const QString& name) {
  const QString path = withTrailingSlash(context_.values.appFolder) + name;
  const QFileInfo info(path);
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || !info.exists()) {
    context_.desktop.beep();
    context_.prompter.message(QStringLiteral("WARNING!"), path + QStringLiteral(" not found!"), MessageIcon::Critical);
    return;
  }
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    context_.desktop.beep();
    return;
  }
  file.close();
  // The file is handed to the desktop as a file URL: no shell and no
  // command line is built from the name.
  if (!context_.desktop.openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) context_.desktop.beep();
}

}  // namespace gw
