#pragma once
// Every message box, text-entry box and file, colour or print dialog of the
// program goes through a Prompter, so tests can script the answers and check
// the exact texts. QtPrompter shows real dialogs; the tests' ScriptedPrompter
// answers from a queue and records every call.

#include <QColor>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace gw {

enum class MessageIcon { None, Critical, Question, Warning, Information };
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// What one use of a save (or open) dialog sets. Unset fields of the shared
// dialog (default extension, folder, name) carry over from the previous use.
struct FileRequest {
  QString title;
  // "Description|pattern|Description|pattern", patterns separated by ';'.
  QString filter;
  int filterIndex = 1;
  std::optional<QString> defaultExtension;  // "ICO;BMP" appends "ICO"
  std::optional<QString> initialFolder;
  std::optional<QString> fileName;
  bool overwritePrompt = false;  // ask before replacing an existing file
  bool pathMustExist = false;    // the chosen folder must exist
};

// What carries over between uses of the shared file dialog.
struct FileDialogState {
  QString defaultExtension;
  QString folder;
  QString fileName;
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  virtual Answer message(const QString& title, const QString& text, MessageIcon icon = MessageIcon::None,
                         Buttons buttons = Buttons::Ok) = 0;
  // nullopt when the user cancels.
  virtual std::optional<QString> input(const QString& title, const QString& prompt,
                                       const QString& defaultText = QString()) = 0;
  virtual std::optional<QColor> color(const QColor& initial) = 0;
  // The toolkit's print setup dialog on this printer; false when cancelled.
  virtual bool printSetup(QPrinter& printer) = 0;

  // The shared save dialog: merges the request into the carried-over state,
  // asks, appends the default extension to a name typed without one, asks
  // before replacing an existing file when requested, and remembers the
  // folder. nullopt when cancelled.
  std::optional<QString> saveFile(const FileRequest& request);
  std::optional<QString> openFile(const FileRequest& request);
  // A window's own save dialog rather than the shared one: the request's
  // unset default extension and name count as empty, and of what it leaves
  // behind only the folder (the current folder) reaches the shared dialog.
  std::optional<QString> saveFileInOwnDialog(const FileRequest& request);

  const FileDialogState& fileDialogState() const { return fileState_; }
  // The folder the last file dialog left behind (the "current folder").
  QString currentFolder() const { return fileState_.folder; }
  void setCurrentFolder(const QString& folder) { fileState_.folder = folder; }

  // The window dialogs are centred on, if any.
  void setParentWindow(QWidget* parent) { parent_ = parent; }
  QWidget* parentWindow() const { return parent_; }

 protected:
  enum class FileMode { Save, Open };
  // Shows the dialog for the merged request and returns the path as typed
  // or chosen (absolute or relative to request.initialFolder).
  virtual std::optional<QString> askFile(FileMode mode, const FileRequest& merged) = 0;

 private:
  std::optional<QString> runFileDialog(FileMode mode, const FileRequest& request);

  FileDialogState fileState_;
  QWidget* parent_ = nullptr;
};

// "ICO;BMP" -> "ico" appended to "name" but not to "name.bmp".
QString withDefaultExtension(const QString& name, const QString& defaultExtension);

}  // namespace gw
