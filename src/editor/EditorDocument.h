#pragma once
// The icon being edited: the working planes the tools paint into, the
// editing icon composed from them (what the grid shows and Save writes),
// and the single undo snapshot. The planes are the document; the editing
// icon is always recomposed from them, never edited directly.

#include <QImage>
#include <QRgb>

#include "editor/IconPlanes.h"

namespace gw::editor {

class EditorDocument {
 public:
  // windowColor: the background the editing preview is drawn on.
  explicit EditorDocument(QRgb windowColor = 0xFFFFFFFF);

  IconPlanes& planes() { return planes_; }
  const IconPlanes& planes() const { return planes_; }
  const IconPlanes& editingIcon() const { return icon_; }
  const IconPlanes& snapshot() const { return undo_; }
  QRgb windowColor() const { return windowColor_; }

  // The editing icon drawn on the window colour, as the preview shows it.
  QImage preview() const { return icon_.drawnOn(windowColor_); }

  // Composes the editing icon from the planes.
  void updateIcon() { icon_ = planes_.composed(); }
  // Takes the planes afresh from the editing icon.
  void extractPlanes() { planes_ = icon_; }
  // Replaces the undo snapshot with an icon composed from the planes.
  void takeSnapshot() { undo_ = planes_.composed(); }
  // The planes become those of the snapshot; the snapshot stays.
  void undo();
  // Makes a picture's planes the editing icon and the planes.
  void adopt(const IconPlanes& planes);

 private:
  QRgb windowColor_;
  IconPlanes planes_;
  IconPlanes icon_;
  IconPlanes undo_;
};

}  // namespace gw::editor
