#pragma once
// The program's help: the help file "glyphwrk.hlp" (HTML of our own) shown
// in a window of the program, opened at its contents page. Links inside the
// file move within it; nothing outside the file is opened.

#include <QDialog>

#include "settings/AppContext.h"

class QTextBrowser;

namespace gw {

class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(AppContext& context, QWidget* parent = nullptr);

  // Shows the file at its contents page, without blocking. A file that is
  // missing or cannot be read beeps and says so; false then.
  bool showContents(const QString& helpFile);

  QTextBrowser* browser() const { return browser_; }

 private:
  // Opens centred over the window it belongs to, its whole title bar on
  // a screen.
  void placeOverOwner();

  AppContext& context_;
  QTextBrowser* browser_ = nullptr;
};

}  // namespace gw
