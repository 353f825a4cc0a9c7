#pragma once
// A Prompter for tests: answers from a queue, in order, and records every
// call with its exact title, text, icon and buttons.

#include <deque>
#include <vector>

#include "platform/Prompter.h"

namespace gw {

struct PromptCall {
  enum class Kind { Message, Input, Color, PrintSetup, SaveFile, OpenFile };
  Kind kind = Kind::Message;
  QString title;
  QString text;  // message text or input prompt
  MessageIcon icon = MessageIcon::None;
  Buttons buttons = Buttons::Ok;
  QString defaultText;  // input default
  FileRequest file;     // merged file request
};

class ScriptedPrompter : public Prompter {
 public:
  // Queue the next answers.
  ScriptedPrompter& answer(Answer reply);
  ScriptedPrompter& type(const QString& text);        // next input box
  ScriptedPrompter& chooseFile(const QString& path);  // next file dialog
  ScriptedPrompter& chooseColor(const QColor& color);
  ScriptedPrompter& acceptPrintSetup();
  ScriptedPrompter& cancel();  // next input, file, colour or print dialog

  Answer message(const QString& title, const QString& text, MessageIcon icon, Buttons buttons) override;
  std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText) override;
  std::optional<QColor> color(const QColor& initial) override;
  bool printSetup(QPrinter& printer) override;

  const std::vector<PromptCall>& calls() const { return calls_; }
  const PromptCall& lastCall() const { return calls_.back(); }
  std::vector<PromptCall> messages() const;
  size_t pendingReplies() const { return replies_.size(); }
  // Calls that found no matching reply queued (answered with a default).
  int unansweredCalls() const { return unanswered_; }
  void clear();

 protected:
  std::optional<QString> askFile(FileMode mode, const FileRequest& merged) override;

 private:
  struct Reply {
    enum class Kind { Answer, Text, File, Color, Accept, Cancel } kind;
    Answer answer = Answer::Ok;
    QString text;
    QColor color;
  };
  std::optional<Reply> take(std::initializer_list<Reply::Kind> accepted);

  std::deque<Reply> replies_;
  std::vector<PromptCall> calls_;
  int unanswered_ = 0;
};

}  // namespace gw
