#pragma once
// The help contents and the text files of the program's folder
// ("Products.txt"), opened in the desktop's own viewers without a shell.

#include <QString>
#include <functional>

#include "settings/AppContext.h"

namespace gw {

class HelpCommands {
 public:
  // Shows the help file (path) at its contents page.
  using HelpViewer = std::function<void(const QString& helpFile)>;

  explicit HelpCommands(AppContext& context) : context_(context) {}

  // The main window shows the help in its own help window; unset, the help
  // file opens in the desktop's viewer like the text files.
  void setHelpViewer(HelpViewer viewer) { helpViewer_ = std::move(viewer); }

  // "&Contents" (F1) and the "How do I...?" button.
  void ShowHelpContents();
  // Opens a text file of the program's folder in the desktop's text viewer,
  // without waiting for it. A missing file beeps and says so.
  void ShowTextFile(const QString& name);

  static QString helpFileName() { return QStringLiteral("glyphwrk.hlp"); }

 private:
  AppContext& context_;
  HelpViewer helpViewer_;
};

}  // namespace gw
