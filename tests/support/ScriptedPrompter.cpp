/*
 * Stands in for the user: tests queue replies first, then the code under test opens its dialogs.
 * Each dialog call records itself in calls_ and then asks take() for a reply of a kind it accepts.
 * When the front of the queue does not fit, the call is counted as unanswered and gets a default:
 * the first button for a message, a cancelled dialog for the others. Queueing methods return the
 * object, so a script can be written as one chain.
 */
#include "ScriptedPrompter.h"

namespace gw {

namespace {
// The default reply of a message box, for example Yes for YesNoCancel and Abort for
// AbortRetryIgnore.
Answer firstButton(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::YesNoCancel:
    case Buttons::YesNo: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
  }
  return Answer::Ok;
}
}  // namespace

ScriptedPrompter& ScriptedPrompter::answer(Answer reply) {
  replies_.push_back({Reply::Kind::Answer, reply, {}, {}});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::type(const QString& text) {
  replies_.push_back({Reply::Kind::Text, Answer::Ok, text, {}});
  return *this;
}
// The path shares the text field with typed input; only the kind keeps the two apart, so input()
// cannot take a file reply.
ScriptedPrompter& ScriptedPrompter::chooseFile(const QString& path) {
  replies_.push_back({Reply::Kind::File, Answer::Ok, path, {}});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::chooseColor(const QColor& color) {
  replies_.push_back({Reply::Kind::Color, Answer::Ok, {}, color});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::acceptPrintSetup() {
  replies_.push_back({Reply::Kind::Accept, Answer::Ok, {}, {}});
  return *this;
}
// Does not fit a message box, which accepts only the Answer kind; to cancel one, queue
// answer(Answer::Cancel).
ScriptedPrompter& ScriptedPrompter::cancel() {
  replies_.push_back({Reply::Kind::Cancel, Answer::Cancel, {}, {}});
  return *this;
}

void ScriptedPrompter::clear() {
  replies_.clear();
  calls_.clear();
  unanswered_ = 0;
}

std::vector<PromptCall> ScriptedPrompter::messages() const {
  std::vector<PromptCall> result;
  for (const PromptCall& call : calls_)
    if (call.kind == PromptCall::Kind::Message) result.push_back(call);
  return result;
}

// Looks only at the front reply and leaves it there when its kind does not fit. With a text and
// then an answer queued, message() takes neither, counts one unanswered call and returns its first
// button; a following input() still gets the text.
std::optional<ScriptedPrompter::Reply> ScriptedPrompter::take(std::initializer_list<Reply::Kind> accepted) {
  if (!replies_.empty()) {
    for (Reply::Kind kind : accepted) {
      if (replies_.front().kind == kind) {
        // Copied first, since pop_front destroys the element.
        Reply reply = replies_.front();
        replies_.pop_front();
        return reply;
      }
    }
  }
  ++unanswered_;
  return std::nullopt;
}

Answer ScriptedPrompter::message(const QString& title, const QString& text, MessageIcon icon, Buttons buttons) {
  PromptCall call;
  call.kind = PromptCall::Kind::Message;
  call.title = title;
  call.text = text;
  call.icon = icon;
  call.buttons = buttons;
  // Recorded before a reply is sought, so unanswered calls appear in the list as well.
  calls_.push_back(call);
  const auto reply = take({Reply::Kind::Answer});
  return reply ? reply->answer : firstButton(buttons);
}

std::optional<QString> ScriptedPrompter::input(const QString& title, const QString& prompt,
                                               const QString& defaultText) {
  PromptCall call;
  call.kind = PromptCall::Kind::Input;
  call.title = title;
  call.text = prompt;
  call.defaultText = defaultText;
  calls_.push_back(call);
  const auto reply = take({Reply::Kind::Text, Reply::Kind::Cancel});
  // The caller sees the same result for a queued cancel and for no fitting reply; only the second
  // raises the unanswered count.
  if (!reply || reply->kind == Reply::Kind::Cancel) return std::nullopt;
  return reply->text;
}

std::optional<QColor> ScriptedPrompter::color(const QColor& initial) {
  PromptCall call;
  call.kind = PromptCall::Kind::Color;
  // The name has the form #rrggbb, so an alpha value is not recorded.
  call.defaultText = initial.name();
  calls_.push_back(call);
  const auto reply = take({Reply::Kind::Color, Reply::Kind::Cancel});
  if (!reply || reply->kind == Reply::Kind::Cancel) return std::nullopt;
  return reply->color;
}

// The printer is left untouched; accepting changes only the returned value.
bool ScriptedPrompter::printSetup(QPrinter&) {
  PromptCall call;
  call.kind = PromptCall::Kind::PrintSetup;
  calls_.push_back(call);
  const auto reply = take({Reply::Kind::Accept, Reply::Kind::Cancel});
  return reply && reply->kind == Reply::Kind::Accept;
}

std::optional<QString> ScriptedPrompter::askFile(FileMode mode, const FileRequest& merged) {
  PromptCall call;
  call.kind = mode == FileMode::Save ? PromptCall::Kind::SaveFile : PromptCall::Kind::OpenFile;
  call.title = merged.title;
  call.file = merged;
  calls_.push_back(call);
  const auto reply = take({Reply::Kind::File, Reply::Kind::Cancel});
  if (!reply || reply->kind == Reply::Kind::Cancel) return std::nullopt;
  return reply->text;
}

}  // namespace gw
