#pragma once
// The Prompter of the running program: Qt's message, input, file, colour
// and print setup dialogs.

#include "platform/Prompter.h"

namespace gw {

class QtPrompter : public Prompter {
 public:
  Answer message(const QString& title, const QString& text, MessageIcon icon, Buttons buttons) override;
  std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText) override;
  std::optional<QColor> color(const QColor& initial) override;
  bool printSetup(QPrinter& printer) override;

 protected:
  std::optional<QString> askFile(FileMode mode, const FileRequest& merged) override;
};

// "Icons (*.ico)|*.ico|All|*.*" -> "Icons (*.ico);;All (*.*)" for QFileDialog.
QString qtFileFilter(const QString& pipeFilter);

}  // namespace gw
