#include "editor/IconEditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "widgets/CaptionBar.h"
#include "platform/Twips.h"
#include "editor/ColorValue.h"
#include "editor/EditingGridView.h"
#include "editor/IconPreview.h"
#include "editor/PaletteView.h"
#include "editor/PictureButton.h"
#include "platform/FailureReport.h"
#include "settings/Settings.h"
#include "viewers/AboutBox.h"
#include "settings/WindowPosition.h"
#include "widgets/WindowPlacement.h"

namespace gw::editor {

namespace {

const QString kCaption = QStringLiteral("Image Editor");
const QColor kTipColor = Qt::yellow;
const QColor kFileColor = Qt::green;
constexpr int kTipInterval = 500;  // ms

// Positions of the window's table are in twips; all are whole pixels.
constexpr int px(int twips) { return twips / kTwipsPerPixel; }
QRect twipRect(int x, int y, int width, int height) { return {px(x), px(y), px(width), px(height)}; }

QRgb windowColor() { return QApplication::palette().color(QPalette::Base).rgb(); }

QLabel* labelAt(QWidget* parent, const QString& text, QRect where, Qt::Alignment alignment = Qt::AlignCenter) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(where);
  label->setAlignment(alignment);
  return label;
}

}  // namespace

IconEditorWindow::IconEditorWindow(AppContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      document_(windowColor()),
      palette_(context.values),
      tools_(std::make_unique<GridTools>(document_, palette_, canvas_, context.desktop.screenDepth())),
      files_(context, document_) {
  SharedValues& values = context_.values;
  values.imageChanged = false;
  setWindowTitle(kCaption);
  // A fixed border with a minimise button and no maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  buildWidgets();
  connectMenus();
  loadSettings();

  tipTimer_ = new QTimer(this);
  tipTimer_->setInterval(kTipInterval);
  connect(tipTimer_, &QTimer::timeout, this, [this] { tipTick(QApplication::widgetAt(QCursor::pos())); });
  menus_.showToolTips->setChecked(values.toolTips);
  if (values.toolTips) tipTimer_->start();

  original_->setBackground(QColor(rgbFromColorValue(values.imgBackColor)));
  showFileStatus();
  files_.open();
  // A file that could not be read leaves an untitled new image.
  if (files_.originalFileName().isEmpty()) showFileStatus();
  paletteView_->setPicture(palette_.picture());
  canvas_.drawPattern();
  documentChanged();
  original_->setPicture(files_.originalPicture());
}

IconEditorWindow::~IconEditorWindow() = default;

void IconEditorWindow::buildWidgets() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  caption_ = new CaptionBar(this, kCaption);
  layout->addWidget(caption_);
  menus_ = EditorMenus::build(this);
  layout->addWidget(menus_.bar);
  auto* content = new QWidget(this);
  content->setFixedSize(px(7485), px(5925));
  layout->addWidget(content);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  for (int i = 0; i < kToolbarButtons; ++i) {
    const ButtonFaces faces = i < kToolCount ? toolFaces(DrawingTool(i))
                              : i == int(ToolbarButton::Undo) ? buttonFaces(QStringLiteral("undo"))
                              : i == int(ToolbarButton::Save) ? buttonFaces(QStringLiteral("save"))
                                                              : buttonFaces(QStringLiteral("exit"));
    auto* button = new PictureButton(faces, content);
    button->setGeometry(twipRect(120 + 660 * i, 0, 630, 630));
    toolbar_[size_t(i)] = button;
    connect(button, &QAbstractButton::clicked, this, [this, i] {
      if (i < kToolCount)
        selectTool(DrawingTool(i));
      else if (i == int(ToolbarButton::Undo) && context_.values.imageChanged)
        undoImage();
      else if (i == int(ToolbarButton::Save))
        saveImage();
      else if (i == int(ToolbarButton::Exit))
        close();
    });
    tips_.setTip(button, i < kToolCount                     ? editor::toolTip(DrawingTool(i))
                         : i == int(ToolbarButton::Undo) ? QStringLiteral("Undo last operation")
                         : i == int(ToolbarButton::Save) ? QStringLiteral("Save current image")
                                                         : QStringLiteral("Exit Editor"));
  }

  status_ = new QLabel(content);
  status_->setGeometry(twipRect(120, 675, 7245, 255));
  status_->setAlignment(Qt::AlignCenter);
  status_->setFrameStyle(QFrame::Box | QFrame::Plain);
  status_->setAutoFillBackground(true);
  setStatus(QString(), kTipColor);

  grid_ = new EditingGridView(*tools_, canvas_, content);
  grid_->move(px(180), px(1080));
  connect(grid_, &EditingGridView::firstPaint, this, [this] { tools_->redrawAll(); });

  // The preview shows the icon at its real size, 32 x 32, inside its frame.
  editing_ = new IconPreview(content);
  editing_->setGeometry(twipRect(5160, 990, 510, 510));
  QFont small = font();
  small.setPointSizeF(font().pointSizeF() * 0.85);
  labelAt(content, QStringLiteral("Editing"), twipRect(5055, 1500, 720, 225))->setFont(small);
  original_ = new IconPreview(content);
  original_->setGeometry(twipRect(5760, 990, 510, 510));
  labelAt(content, QStringLiteral("Original"), twipRect(5685, 1500, 690, 225))->setFont(small);
  tips_.setTip(original_, QStringLiteral("Restore original image"));
  connect(original_, &IconPreview::clicked, this, &IconEditorWindow::restoreOriginal);

  auto pictureButton = [&](const char* faces, QRect where, const QString& tip, std::function<void()> action) {
    auto* button = new PictureButton(buttonFaces(QString::fromLatin1(faces)), content);
    button->setGeometry(where);
    tips_.setTip(button, tip);
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    return button;
  };
  rotateLeft_ = pictureButton("rotate_ccw", twipRect(5160, 1920, 510, 495),
                              QStringLiteral("Rotate image 90° counterclockwise"),
                              [this] { transform([](EditorDocument& d) { rotateImage(d, -90); }); });
  rotateRight_ = pictureButton("rotate_cw", twipRect(5850, 1920, 510, 495), QStringLiteral("Rotate image 90° clockwise"),
                               [this] { transform([](EditorDocument& d) { rotateImage(d, 90); }); });
  flipVertical_ = pictureButton("flip_vertical", twipRect(5175, 2640, 480, 480), QStringLiteral("Flip image vertically"),
                                [this] { transform(flipVertical); });
  flipHorizontal_ = pictureButton("flip_horizontal", twipRect(5775, 2640, 480, 480),
                                  QStringLiteral("Flip image horizonally"), [this] { transform(flipHorizontal); });
  const struct {
    const char* faces;
    int x, y;
    const char* tip;
  } shifts[] = {{"shift_left", 5160, 3600, "Shift image left"},
                {"shift_right", 5880, 3600, "Shift image right"},
                {"shift_up", 5520, 3240, "Shift image up"},
                {"shift_down", 5520, 3960, "Shift image down"}};
  for (int i = 0; i < 4; ++i)
    shift_[size_t(i)] = pictureButton(shifts[i].faces, twipRect(shifts[i].x, shifts[i].y, 480, 480),
                                      QString::fromLatin1(shifts[i].tip), [this, i] { shift(ShiftDirection(i)); });

  auto* coordinates = new QFrame(content);
  coordinates->setFrameStyle(QFrame::Box | QFrame::Sunken);
  coordinates->setGeometry(twipRect(5115, 4440, 1215, 525));
  labelAt(coordinates, QStringLiteral("X:"), QRect(4, 9, 14, 16));
  xLabel_ = labelAt(coordinates, QStringLiteral("31"), QRect(18, 9, 22, 16), Qt::AlignLeft | Qt::AlignVCenter);
  labelAt(coordinates, QStringLiteral("Y:"), QRect(42, 9, 14, 16));
  yLabel_ = labelAt(coordinates, QStringLiteral("31"), QRect(56, 9, 22, 16), Qt::AlignLeft | Qt::AlignVCenter);
  for (QLabel* label : {xLabel_, yLabel_}) label->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
  connect(tools_.get(), &GridTools::coordinatesChanged, this, [this](int x, int y) {
    xLabel_->setText(QString::number(x));
    yLabel_->setText(QString::number(y));
  });

  leftBrush_ = new IconPreview(content);
  leftBrush_->setGeometry(twipRect(5160, 5160, 495, 375));
  labelAt(content, QStringLiteral("Left"), twipRect(5160, 5550, 495, 225));
  rightBrush_ = new IconPreview(content);
  rightBrush_->setGeometry(twipRect(5790, 5160, 495, 375));
  labelAt(content, QStringLiteral("Right"), twipRect(5790, 5550, 495, 225));

  paletteView_ = new PaletteView(content);
  paletteView_->setGeometry(twipRect(6375, 960, 975, 4875));
  paletteView_->setCursor(Qt::PointingHandCursor);
  tips_.setTip(paletteView_, QStringLiteral("Select left & right brush color"));
  connect(paletteView_, &PaletteView::pressed, this, &IconEditorWindow::paletteClicked);
  connect(paletteView_, &PaletteView::doubleClicked, this, &IconEditorWindow::redefinePaletteBox);

  connect(tools_.get(), &GridTools::imageTouched, this, [this] { context_.values.imageChanged = true; });
  connect(tools_.get(), &GridTools::iconChanged, this, [this] { editing_->setPicture(document_.preview()); });
  connect(tools_.get(), &GridTools::brushChanged, this, [this] { refreshBrushBoxes(); });
}

void IconEditorWindow::connectMenus() {
  connect(menus_.save, &QAction::triggered, this, &IconEditorWindow::saveImage);
  connect(menus_.saveAs, &QAction::triggered, this, &IconEditorWindow::saveImageAs);
  connect(menus_.exit, &QAction::triggered, this, &QWidget::close);
  connect(menus_.undo, &QAction::triggered, this, &IconEditorWindow::undoImage);
  connect(menus_.copy, &QAction::triggered, this, [this] { files_.copyToClipboard(); });
  connect(menus_.paste, &QAction::triggered, this, &IconEditorWindow::paste);
  connect(menus_.verticalFlip, &QAction::triggered, this, [this] { transform(flipVertical); });
  connect(menus_.horizontalFlip, &QAction::triggered, this, [this] { transform(flipHorizontal); });
  for (const auto& [action, degrees] : {std::pair{menus_.rotate90, 90}, {menus_.rotate180, 180}, {menus_.rotate270, 270}})
    connect(action, &QAction::triggered, this,
            [this, degrees = degrees] { transform([degrees](EditorDocument& d) { rotateImage(d, degrees); }); });
  connect(menus_.rotateAny, &QAction::triggered, this, &IconEditorWindow::rotateAnyAngle);
  connect(menus_.gridOn, &QAction::triggered, this, [this] { setGridOn(!canvas_.gridOn()); });
  connect(menus_.lineGrid, &QAction::triggered, this, [this] { setGridStyle(GridStyle::Line); });
  connect(menus_.dottedGrid, &QAction::triggered, this, [this] { setGridStyle(GridStyle::Dotted); });
  connect(menus_.gridColor, &QAction::triggered, this, &IconEditorWindow::chooseGridColor);
  connect(menus_.opaque, &QAction::triggered, this, [this] { setTransparentMode(false); });
  connect(menus_.transparent, &QAction::triggered, this, [this] { setTransparentMode(true); });
  connect(menus_.showToolTips, &QAction::triggered, this, &IconEditorWindow::toggleToolTips);
  connect(menus_.contents, &QAction::triggered, this, &IconEditorWindow::showHelp);
  connect(menus_.about, &QAction::triggered, this, &IconEditorWindow::showAbout);
}

void IconEditorWindow::loadSettings() {
  placeWindow(*this, settings::readWindowPosition(settings::section::EditingGrid));
  palette_.load();
  canvas_.setGridOn(settings::readFlag(settings::GridOn));
  canvas_.setStyle(gridStyleOf(settings::readInteger(settings::GridType)));
  canvas_.setGridColor(rgbFromColorValue(settings::readColor(settings::GridColor)));
  menus_.opaque->setChecked(!palette_.transparentMode());
  menus_.transparent->setChecked(palette_.transparentMode());
  menus_.gridOn->setChecked(canvas_.gridOn());
  menus_.lineGrid->setChecked(canvas_.style() == GridStyle::Line);
  menus_.dottedGrid->setChecked(canvas_.style() != GridStyle::Line);
  showTool(context_.values.editorTool);
  refreshBrushBoxes();
}

IconPreview* IconEditorWindow::brushBox(MouseButton button) const {
  return button == MouseButton::Right ? rightBrush_ : leftBrush_;
}

void IconEditorWindow::setStatus(const QString& text, const QColor& color) {
  status_->setText(text);
  QPalette colours = status_->palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, color);
  status_->setPalette(colours);
}

void IconEditorWindow::showFileStatus() {
  if (const std::optional<QString> text = fileStatusText(context_.values, describer_))
    setStatus(*text, status_->palette().color(QPalette::WindowText));
}

void IconEditorWindow::tipTick(const QObject* under) {
  QString tip;
  switch (tips_.tick(under, &tip)) {
    case TipTracker::Change::None:
      break;
    case TipTracker::Change::ShowTip:
      setStatus(tip, kTipColor);
      break;
    case TipTracker::Change::ShowFile:
      setStatus(status_->text(), kFileColor);
      showFileStatus();
      break;
  }
}

void IconEditorWindow::startTips() {
  if (context_.values.toolTips) tipTimer_->start();
}

void IconEditorWindow::stopTips() { tipTimer_->stop(); }

void IconEditorWindow::documentChanged() {
  editing_->setPicture(document_.preview());
  tools_->redrawAll();
  grid_->update();
}

void IconEditorWindow::refreshBrushBoxes() {
  leftBrush_->setBackground(QColor(palette_.brush(MouseButton::Left)));
  rightBrush_->setBackground(QColor(palette_.brush(MouseButton::Right)));
}

void IconEditorWindow::saveImage() {
  stopTips();
  if (files_.save() == SaveResult::Written)
    setStatus(savedStatusText(context_.values.editFileName, describer_), status_->palette().color(QPalette::WindowText));
  startTips();
}

void IconEditorWindow::saveImageAs() {
  stopTips();
  files_.saveAs();
  startTips();
}

void IconEditorWindow::undoImage() {
  document_.undo();
  documentChanged();
}

void IconEditorWindow::selectTool(DrawingTool tool) {
  showTool(tool);
  settings::write(settings::ToolBarItem, qint64(tool));
}

void IconEditorWindow::showTool(DrawingTool tool) {
  for (int i = 0; i < kToolCount; ++i) toolbar_[size_t(i)]->setLatched(i == int(tool));
  tools_->setTool(tool);
  context_.values.editorTool = tool;
  grid_->setCursor(toolCursor(tool));
}

void IconEditorWindow::transform(const std::function<void(EditorDocument&)>& operation) {
  operation(document_);
  documentChanged();
  context_.values.imageChanged = true;
}

void IconEditorWindow::rotateAnyAngle() {
  const std::optional<QString> answer =
      context_.prompter.input(QStringLiteral("ROTATE IMAGE"),
                              QStringLiteral("Angle of rotation?\nEnter - for counterclockwise rotation"),
                              QStringLiteral("90"));
  const std::optional<int> angle = rotationAngleOf(answer.value_or(QString()));
  if (!angle) return;
  transform([degrees = *angle](EditorDocument& d) { rotateImage(d, degrees); });
}

void IconEditorWindow::shift(ShiftDirection direction) {
  transform([direction](EditorDocument& d) { shiftImage(d, direction); });
  context_.values.albumNeedsRefresh = true;
}

void IconEditorWindow::setGridOn(bool on) {
  canvas_.setGridOn(on);
  if (on) canvas_.drawPattern();
  menus_.gridOn->setChecked(on);
  settings::writeFlag(settings::GridOn, on);
  documentChanged();
}

void IconEditorWindow::setGridStyle(GridStyle style) {
  canvas_.setStyle(style);
  menus_.lineGrid->setChecked(style == GridStyle::Line);
  menus_.dottedGrid->setChecked(style == GridStyle::Dotted);
  if (canvas_.gridOn()) {
    canvas_.drawPattern();
    settings::write(settings::GridType, qint64(style));
  }
  documentChanged();
}

void IconEditorWindow::chooseGridColor() {
  const std::optional<QColor> chosen = context_.prompter.color(QColor());
  if (!chosen || !chosen->isValid()) return;
  canvas_.setGridColor(chosen->rgb());
  if (canvas_.gridOn()) canvas_.drawPattern();
  settings::write(settings::GridColor, qint64(colorValueFromRgb(canvas_.gridColor())));
  documentChanged();
}

void IconEditorWindow::setTransparentMode(bool transparent) {
  palette_.setTransparentMode(transparent);
  menus_.opaque->setChecked(!transparent);
  menus_.transparent->setChecked(transparent);
}

void IconEditorWindow::toggleToolTips() {
  SharedValues& values = context_.values;
  values.toolTips = !values.toolTips;
  menus_.showToolTips->setChecked(values.toolTips);
  if (values.toolTips)
    tipTimer_->start();
  else
    tipTimer_->stop();
  settings::writeFlag(settings::ToolTips, values.toolTips);
  if (toolTipsListener_) toolTipsListener_(values.toolTips);
}

void IconEditorWindow::paletteClicked(MouseButton button, QPointF at) {
  if (palette_.mouseDown(button, at.x(), at.y())) refreshBrushBoxes();
}

void IconEditorWindow::redefinePaletteBox() {
  const std::optional<QColor> chosen = context_.prompter.color(QColor());
  if (!chosen || !chosen->isValid()) return;
  palette_.redefineLastBox(chosen->rgb());
  refreshBrushBoxes();
  paletteView_->setPicture(palette_.picture());
}

void IconEditorWindow::restoreOriginal() {
  if (files_.restoreOriginal()) documentChanged();
}

void IconEditorWindow::paste() {
  if (!files_.pasteFromClipboard()) return;
  original_->setPicture(files_.originalPicture());
  documentChanged();
}

void IconEditorWindow::showHelp() {
  if (helpHandler_) {
    helpHandler_();
    return;
  }
  context_.desktop.openUrl(QUrl::fromLocalFile(context_.values.appFolder + QStringLiteral("glyphwrk.hlp")));
}

void IconEditorWindow::showAbout() {
  AboutBox about(context_, this);
  about.showModal();
}

void IconEditorWindow::storePosition() {
  settings::writeWindowPosition(settings::section::EditingGrid, pos());
}

void IconEditorWindow::showEvent(QShowEvent* event) {
  closing_ = false;
  QDialog::showEvent(event);
}

void IconEditorWindow::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    if (context_.values.imageChanged &&
        context_.prompter.message(QStringLiteral("SAVE IMAGE"), QStringLiteral("Save the current image?"),
                                  MessageIcon::None, Buttons::YesNo) == Answer::Yes)
      saveImage();
    storePosition();
    stopTips();
    closing_ = true;
  }
  QDialog::closeEvent(event);
}

// Escape closes the window the same way as the close box.
void IconEditorWindow::reject() {
  if (closing_)
    QDialog::reject();
  else
    close();
}

}  // namespace gw::editor
