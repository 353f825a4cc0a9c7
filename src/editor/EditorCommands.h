#pragma once
// The icon editor's commands: the tool choice, the transformations, the
// grid and transparency settings, the palette's redefinition, Save with the
// tips held while it asks, the save question on closing, and the tips of
// the status line. The window builds the widgets, forwards their clicks
// here and shows what the signals tell.

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

#include "editor/BrushPalette.h"
#include "editor/DocumentFiles.h"
#include "editor/EditorDocument.h"
#include "editor/FileStatus.h"
#include "editor/GridCanvas.h"
#include "editor/GridTools.h"
#include "editor/Transformations.h"
#include "settings/AppContext.h"

class QTimer;

namespace gw::editor {

class EditorCommands : public QObject {
  Q_OBJECT

 public:
  EditorCommands(AppContext& context, EditorDocument& document, BrushPalette& palette, GridCanvas& canvas,
                 GridTools& tools, DocumentFiles& files, QObject* parent = nullptr);

  void setDescriber(Describer describer) { describer_ = std::move(describer); }
  void setToolTipsListener(std::function<void(bool)> listener) { toolTipsListener_ = std::move(listener); }

  TipTracker& tips() { return tips_; }
  QTimer* tipTimer() const { return tipTimer_; }
  const QString& statusText() const { return statusText_; }
  const QColor& statusColor() const { return statusColor_; }

  // The palette and the grid's stored settings, and the tool kept for the
  // run.
  void load();
  // The tip timer runs while the tips are on.
  void startTips();
  void stopTips();

  void selectTool(DrawingTool tool);
  void showTool(DrawingTool tool);
  void save();
  void saveAs();
  void undo();
  void transform(const std::function<void(EditorDocument&)>& operation);
  void rotateAnyAngle();
  void shift(ShiftDirection direction);
  void setGridOn(bool on);
  void setGridStyle(GridStyle style);
  void chooseGridColor();
  void setTransparentMode(bool transparent);
  void toggleToolTips();
  void paletteClicked(MouseButton button, QPointF at);
  void redefinePaletteBox();
  void restoreOriginal();
  void paste();
  // Closing: asks whether to save a changed image, then stops the tips.
  void close();

  // The file text of the status line, in its present colour.
  void showFileStatus();
  // One tick of the tip timer with the widget under the pointer.
  void tipTick(const QObject* under);
  // The icon changed as a whole: the grid is drawn again from it.
  void documentChanged();

 signals:
  void statusChanged(const QString& text, const QColor& color);
  void toolShown(gw::editor::DrawingTool tool);
  // After documentChanged: the previews and the grid widget follow.
  void pictureChanged();
  void gridSettingsChanged();
  void transparentModeChanged(bool transparent);
  void toolTipsChanged(bool on);
  void brushesChanged();
  void paletteChanged();
  void originalChanged();

 private:
  void setStatus(const QString& text, const QColor& color);

  AppContext& context_;
  EditorDocument& document_;
  BrushPalette& palette_;
  GridCanvas& canvas_;
  GridTools& tools_;
  DocumentFiles& files_;
  TipTracker tips_;
  QTimer* tipTimer_ = nullptr;
  Describer describer_ = describeImageFile;
  std::function<void(bool)> toolTipsListener_;
  QString statusText_;
  QColor statusColor_;
};

}  // namespace gw::editor
