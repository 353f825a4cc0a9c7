#pragma once
// The icon editor window "Image Editor": the magnified grid with its tools,
// the previews, the transformation buttons, the palette and brush boxes,
// the status line with its tips, and the menus. Opened modally by the main
// window after it has set EditFileName and EditNewImage:
//
//   IconEditorWindow editor(context, mainWindow);
//   editor.exec();
//
// The document, tools, palette, files and commands are classes of their
// own; the window builds the widgets, forwards their clicks to the commands
// and shows what the commands tell.

#include <QDialog>
#include <functional>
#include <memory>

#include "editor/BrushPalette.h"
#include "editor/DocumentFiles.h"
#include "editor/EditorCommands.h"
#include "editor/EditorDocument.h"
#include "editor/EditorMenus.h"
#include "editor/FileStatus.h"
#include "editor/GridCanvas.h"
#include "editor/GridTools.h"
#include "editor/Transformations.h"
#include "settings/AppContext.h"
#include "widgets/PointerTracker.h"

class QLabel;
class QTimer;

namespace gw {
class CaptionBar;
}

namespace gw::editor {

class EditingGridView;
class IconPreview;
class PaletteView;
class PictureButton;

// The toolbar: tools 0 to 7, then Undo, Save and Exit.
enum class ToolbarButton { Undo = 8, Save = 9, Exit = 10 };
inline constexpr int kToolbarButtons = 11;

class IconEditorWindow : public QDialog {
  Q_OBJECT

 public:
  explicit IconEditorWindow(AppContext& context, QWidget* parent = nullptr);
  ~IconEditorWindow() override;

  // How a file is described in the status line (the album's own
  // description by default: describeImageFile).
  void setDescriber(Describer describer) { commands_.setDescriber(std::move(describer)); }
  // Shows the help file at its contents page (by default the desktop's
  // viewer for the file).
  void setHelpHandler(std::function<void()> handler) { helpHandler_ = std::move(handler); }
  // Tells the main window that "&Show Tools Tip" changed, so its own entry
  // follows.
  void setToolTipsListener(std::function<void(bool)> listener) { commands_.setToolTipsListener(std::move(listener)); }

  // The parts, for the main window's hooks and for tests.
  EditorDocument& document() { return document_; }
  BrushPalette& brushes() { return palette_; }
  GridCanvas& canvas() { return canvas_; }
  GridTools& tools() { return *tools_; }
  EditorCommands& commands() { return commands_; }
  const EditorMenus& menus() const { return menus_; }
  EditingGridView* grid() const { return grid_; }
  PaletteView* paletteView() const { return paletteView_; }
  PictureButton* toolbarButton(int index) const { return toolbar_.at(size_t(index)); }
  PictureButton* shiftButton(ShiftDirection direction) const { return shift_.at(size_t(direction)); }
  PictureButton* rotateLeftButton() const { return rotateLeft_; }
  PictureButton* rotateRightButton() const { return rotateRight_; }
  PictureButton* verticalFlipButton() const { return flipVertical_; }
  PictureButton* horizontalFlipButton() const { return flipHorizontal_; }
  IconPreview* editingPreview() const { return editing_; }
  IconPreview* originalPreview() const { return original_; }
  IconPreview* brushBox(MouseButton button) const;
  QLabel* statusLine() const { return status_; }
  QLabel* xLabel() const { return xLabel_; }
  QLabel* yLabel() const { return yLabel_; }
  QTimer* tipTimer() const { return commands_.tipTimer(); }

  // One tick of the tip timer with the widget under the pointer.
  void tipTick(const QObject* under) { commands_.tipTick(under); }

  // The commands, as the menus, buttons and tests reach them.
  void saveImage() { commands_.save(); }
  void saveImageAs() { commands_.saveAs(); }
  void undoImage() { commands_.undo(); }
  void selectTool(DrawingTool tool) { commands_.selectTool(tool); }
  void transform(const std::function<void(EditorDocument&)>& operation) { commands_.transform(operation); }
  void rotateAnyAngle() { commands_.rotateAnyAngle(); }
  void shift(ShiftDirection direction) { commands_.shift(direction); }
  void setGridOn(bool on) { commands_.setGridOn(on); }
  void setGridStyle(GridStyle style) { commands_.setGridStyle(style); }
  void chooseGridColor() { commands_.chooseGridColor(); }
  void setTransparentMode(bool transparent) { commands_.setTransparentMode(transparent); }
  void toggleToolTips() { commands_.toggleToolTips(); }
  void redefinePaletteBox() { commands_.redefinePaletteBox(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void buildWidgets();
  void connectMenus();
  void connectCommands();
  void loadSettings();
  // The tool's button pressed, the others normal, and its grid pointer.
  void showTool(DrawingTool tool);
  void showGridSettings();
  void setStatus(const QString& text, const QColor& color);
  void showPicture();
  void refreshBrushBoxes();
  void showHelp();
  void showAbout();
  void storePosition();

  AppContext& context_;
  EditorDocument document_;
  BrushPalette palette_;
  GridCanvas canvas_;
  std::unique_ptr<GridTools> tools_;
  DocumentFiles files_;
  EditorCommands commands_;
  // Where the pointer is for the tips, also once it left the program.
  PointerTracker& pointer_ = PointerTracker::ofApplication();
  std::function<void()> helpHandler_;
  bool closing_ = false;

  EditorMenus menus_;
  CaptionBar* caption_ = nullptr;
  std::array<PictureButton*, kToolbarButtons> toolbar_{};
  std::array<PictureButton*, 4> shift_{};
  PictureButton* rotateLeft_ = nullptr;
  PictureButton* rotateRight_ = nullptr;
  PictureButton* flipVertical_ = nullptr;
  PictureButton* flipHorizontal_ = nullptr;
  EditingGridView* grid_ = nullptr;
  PaletteView* paletteView_ = nullptr;
  IconPreview* editing_ = nullptr;
  IconPreview* original_ = nullptr;
  IconPreview* leftBrush_ = nullptr;
  IconPreview* rightBrush_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* xLabel_ = nullptr;
  QLabel* yLabel_ = nullptr;
};

}  // namespace gw::editor
