/*
 * Carries out the editor's commands by passing each to the document, palette, canvas, tools or
 * files, and then signals what changed so that the views can follow. Edits to the picture end in
 * documentChanged(), which redraws the grid before announcing the new picture. Choices such as the
 * tool, grid and tips are also written to the settings, and load() applies stored ones at the
 * start. The status line is shared by file information and tool tips, which take turns through the
 * remembered text and colour.
 */
#include "editor/EditorCommands.h"

#include <QTimer>

#include "editor/ColorValue.h"
#include "settings/Settings.h"

namespace gw::editor {

namespace {

const QColor kTipColor = Qt::yellow;
const QColor kFileColor = Qt::green;
constexpr int kTipInterval = 500;  // ms

}  // namespace

EditorCommands::EditorCommands(AppContext& context, EditorDocument& document, BrushPalette& palette, GridCanvas& canvas,
                               GridTools& tools, DocumentFiles& files, QObject* parent)
    : QObject(parent),
      context_(context),
      document_(document),
      palette_(palette),
      canvas_(canvas),
      tools_(tools),
      files_(files),
      tipTimer_(new QTimer(this)),
      statusColor_(kTipColor) {
  tipTimer_->setInterval(kTipInterval);
  // Drawing with the tools reaches the changed flag only through this signal; transform() sets it
  // for whole-picture operations.
  connect(&tools_, &GridTools::imageTouched, this, [this] { context_.values.imageChanged = true; });
}

void EditorCommands::load() {
  palette_.load();
  canvas_.setGridOn(settings::readFlag(settings::GridOn));
  canvas_.setStyle(gridStyleOf(settings::readInteger(settings::GridType)));
  canvas_.setGridColor(rgbFromColorValue(settings::readColor(settings::GridColor)));
  emit transparentModeChanged(palette_.transparentMode());
  emit gridSettingsChanged();
  // Uses showTool() and not selectTool(), because the tool comes from the shared values and need
  // not be written to the settings.
  showTool(context_.values.editorTool);
  emit brushesChanged();
}

void EditorCommands::setStatus(const QString& text, const QColor& color) {
  statusText_ = text;
  statusColor_ = color;
  emit statusChanged(text, color);
}

void EditorCommands::showFileStatus() {
  // Keeps the colour now in use; with no text to show, the status line stays as it is.
  if (const std::optional<QString> text = fileStatusText(context_.values, describer_)) setStatus(*text, statusColor_);
}

void EditorCommands::tipTick(const QObject* under) {
  QString tip;
  switch (tips_.tick(under, &tip)) {
    case TipTracker::Change::None: break;
    case TipTracker::Change::ShowTip: setStatus(tip, kTipColor); break;
    case TipTracker::Change::ShowFile:
      // Switches the remembered colour to green first, since showFileStatus() reuses it. If there
      // is no file text, the previous text stays, now in green.
      setStatus(statusText_, kFileColor);
      showFileStatus();
      break;
  }
}

void EditorCommands::startTips() {
  // Tests the flag so that the stop and start around a save do not turn on tips the user has
  // switched off.
  if (context_.values.toolTips) tipTimer_->start();
}

void EditorCommands::stopTips() { tipTimer_->stop(); }

void EditorCommands::documentChanged() {
  tools_.redrawAll();
  emit pictureChanged();
}

void EditorCommands::save() {
  // The timer rests while the save dialogs are open, so no tick replaces the status text
  // meanwhile.
  stopTips();
  // A cancelled or failed save leaves the status text alone.
  if (files_.save() == SaveResult::Written)
    setStatus(savedStatusText(context_.values.editFileName, describer_), statusColor_);
  startTips();
}

void EditorCommands::saveAs() {
  stopTips();
  files_.saveAs();
  startTips();
}

void EditorCommands::undo() {
  document_.undo();
  documentChanged();
}

void EditorCommands::selectTool(DrawingTool tool) {
  showTool(tool);
  settings::write(settings::ToolBarItem, qint64(tool));
}

void EditorCommands::showTool(DrawingTool tool) {
  emit toolShown(tool);
  tools_.setTool(tool);
  context_.values.editorTool = tool;
}

void EditorCommands::transform(const std::function<void(EditorDocument&)>& operation) {
  // The operation must finish before the redraw, which shows the document as it then stands.
  operation(document_);
  documentChanged();
  context_.values.imageChanged = true;
}

void EditorCommands::rotateAnyAngle() {
  const std::optional<QString> answer = context_.prompter.input(
      QStringLiteral("ROTATE IMAGE"), QStringLiteral("Angle of rotation?\nEnter - for counterclockwise rotation"),
      QStringLiteral("90"));
  // A cancelled prompt is treated as an empty answer. Without a usable angle the command ends
  // before the image is marked as changed.
  const std::optional<int> angle = rotationAngleOf(answer.value_or(QString()));
  if (!angle) return;
  transform([degrees = *angle](EditorDocument& d) { rotateImage(d, degrees); });
}

void EditorCommands::shift(ShiftDirection direction) {
  transform([direction](EditorDocument& d) { shiftImage(d, direction); });
  context_.values.albumNeedsRefresh = true;
}

void EditorCommands::setGridOn(bool on) {
  canvas_.setGridOn(on);
  // The pattern has to be ready before documentChanged() redraws the cells; the style and colour
  // commands keep the same order.
  if (on) canvas_.drawPattern();
  emit gridSettingsChanged();
  settings::writeFlag(settings::GridOn, on);
  documentChanged();
}

void EditorCommands::setGridStyle(GridStyle style) {
  canvas_.setStyle(style);
  emit gridSettingsChanged();
  if (canvas_.gridOn()) {
    canvas_.drawPattern();
    settings::write(settings::GridType, qint64(style));
  }
  documentChanged();
}

void EditorCommands::chooseGridColor() {
  const std::optional<QColor> chosen = context_.prompter.color(QColor());
  // A dismissed dialog can come back as no colour or as an invalid one; either leaves the grid as
  // it was.
  if (!chosen || !chosen->isValid()) return;
  canvas_.setGridColor(chosen->rgb());
  if (canvas_.gridOn()) canvas_.drawPattern();
  settings::write(settings::GridColor, qint64(colorValueFromRgb(canvas_.gridColor())));
  documentChanged();
}

void EditorCommands::setTransparentMode(bool transparent) {
  palette_.setTransparentMode(transparent);
  emit transparentModeChanged(transparent);
}

void EditorCommands::toggleToolTips() {
  SharedValues& values = context_.values;
  values.toolTips = !values.toolTips;
  emit toolTipsChanged(values.toolTips);
  if (values.toolTips)
    tipTimer_->start();
  else
    tipTimer_->stop();
  settings::writeFlag(settings::ToolTips, values.toolTips);
  // The listener is optional and is called last, when the timer and the setting already match the
  // new state.
  if (toolTipsListener_) toolTipsListener_(values.toolTips);
}

void EditorCommands::paletteClicked(MouseButton button, QPointF at) {
  if (palette_.mouseDown(button, at.x(), at.y())) emit brushesChanged();
}

void EditorCommands::redefinePaletteBox() {
  const std::optional<QColor> chosen = context_.prompter.color(QColor());
  if (!chosen || !chosen->isValid()) return;
  // Applies to the box and button of the last palette click, so that click must be handled first.
  palette_.redefineLastBox(chosen->rgb());
  emit brushesChanged();
  emit paletteChanged();
}

void EditorCommands::restoreOriginal() {
  if (files_.restoreOriginal()) documentChanged();
}

void EditorCommands::paste() {
  // Nothing is signalled when the clipboard holds no picture, as the document has not changed.
  if (!files_.pasteFromClipboard()) return;
  emit originalChanged();
  documentChanged();
}

void EditorCommands::close() {
  if (context_.values.imageChanged &&
      context_.prompter.message(QStringLiteral("SAVE IMAGE"), QStringLiteral("Save the current image?"),
                                MessageIcon::None, Buttons::YesNo) == Answer::Yes)
    save();
  // Has to come after save(), which starts the timer again when tips are on.
  stopTips();
}

}  // namespace gw::editor
