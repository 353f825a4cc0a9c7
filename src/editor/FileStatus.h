#pragma once
// The status line's file text, and the tips that replace it while the
// pointer rests on a button.

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace gw {
struct SharedValues;
}

namespace gw::editor {

// The one-line description of an image file: the icon header reader for
// icons, "(WxHxcolours) size bytes" for other images; empty when the file
// cannot be described.
QString describeImageFile(const QString& path);

using Describer = std::function<QString(const QString& path)>;

// The file text: with a command line, its file (which EditFileName follows
// again); for a new image "untitled" (or nullopt: leave the line as it is
// once the image has another name); else the name and its description.
std::optional<QString> fileStatusText(SharedValues& values, const Describer& describe);
// The name and its description, as Save shows them.
QString savedStatusText(const QString& path, const Describer& describe);

// Which tip the window under the pointer shows; one change per new window.
class TipTracker {
 public:
  enum class Change { None, ShowTip, ShowFile };

  void setTip(const QObject* area, const QString& text) { tips_.insert(area, text); }
  // The tip of an area or of the nearest parent that has one.
  std::optional<QString> tipOf(const QObject* under) const;
  // One tick of the tip timer with the object under the pointer.
  Change tick(const QObject* under, QString* tip);

 private:
  QHash<const QObject*, QString> tips_;
  const QObject* last_ = nullptr;
  bool started_ = false;
};

}  // namespace gw::editor
