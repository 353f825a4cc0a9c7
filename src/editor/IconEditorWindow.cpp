/*
 * Lays out the editor's window and ties its widgets to the command object. The constructor builds
 * the widgets, connects menus and signals and only then loads the settings, so what the commands
 * announce while loading reaches the widgets. Clicks go to the commands, which answer by signals,
 * and the slots here copy the new state into labels, previews and check marks. The drawing tools
 * signal straight to the window for the coordinates, the preview and the brush boxes. Closing runs
 * its save question once, guarded by a flag that showing the window clears.
 */
#include "editor/IconEditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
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
#include "widgets/StoredPlace.h"

namespace gw::editor {

namespace {

const QString kCaption = QStringLiteral("Image Editor");

// Positions of the window's table are in twips; all are whole pixels.
constexpr int px(int twips) { return twips / kTwipsPerPixel; }
QRect twipRect(int x, int y, int width, int height) { return {px(x), px(y), px(width), px(height)}; }

// Read once, when the window is built; the document keeps that value, so a later change of the
// application palette does not reach it.
QRgb windowColor() { return QApplication::palette().color(QPalette::Base).rgb(); }

QLabel* labelAt(QWidget* parent, const QString& text, QRect where, Qt::Alignment alignment = Qt::AlignCenter) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(where);
  label->setAlignment(alignment);
  return label;
}

}  // namespace

// The members hold references to one another, and the commands are given the object behind tools_,
// so the document, palette, canvas, tools and files have to be declared ahead of commands_.
IconEditorWindow::IconEditorWindow(AppContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      document_(windowColor()),
      palette_(context.values),
      tools_(std::make_unique<GridTools>(document_, palette_, canvas_, context.desktop.screenDepth())),
      files_(context, document_),
      commands_(context, document_, palette_, canvas_, *tools_, files_) {
  SharedValues& values = context_.values;
  values.imageChanged = false;
  setWindowTitle(kCaption);
  // A fixed border with a minimise button and no maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  buildWidgets();
  connectMenus();
  connectCommands();
  loadSettings();

  connect(commands_.tipTimer(), &QTimer::timeout, this, [this] { commands_.tipTick(pointer_.widgetUnderPointer()); });
  // setChecked raises toggled but not triggered, so setting the mark here does not run
  // toggleToolTips.
  menus_.showToolTips->setChecked(values.toolTips);
  commands_.startTips();

  original_->setBackground(QColor(rgbFromColorValue(values.imgBackColor)));
  commands_.showFileStatus();
  files_.open();
  // A file that could not be read leaves an untitled new image.
  if (files_.originalFileName().isEmpty()) commands_.showFileStatus();
  paletteView_->setPicture(palette_.picture());
  // The pattern has to be rendered before documentChanged redraws the grid, since a redraw lays
  // whatever pattern image exists at that moment.
  canvas_.drawPattern();
  commands_.documentChanged();
  original_->setPicture(files_.originalPicture());
}

IconEditorWindow::~IconEditorWindow() = default;

// Each widget gets a Qt parent that deletes it, so the raw pointers kept in members are only for
// access. The layout stacks just the caption, the menu bar and the content; everything inside the
// content has a fixed place.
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
  // SetFixedSize pins the window to the layout's size hint, so it follows the heights of the
  // caption and menu bar and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The arrow keys move the keyboard among the buttons of a group, to the
  // nearest one in their direction (Qt's own button navigation); the groups
  // only join the buttons for that.
  auto* toolbarKeys = new QButtonGroup(this);
  toolbarKeys->setExclusive(false);
  // Indexes below kToolCount are drawing tools and the rest ToolbarButton values. One index
  // chooses the faces, the action and the tip, so both enums must stay in line with the order on
  // the toolbar.
  for (int i = 0; i < kToolbarButtons; ++i) {
    const ButtonFaces faces = i < kToolCount                  ? toolFaces(DrawingTool(i))
                              : i == int(ToolbarButton::Undo) ? buttonFaces(QStringLiteral("undo"))
                              : i == int(ToolbarButton::Save) ? buttonFaces(QStringLiteral("save"))
                                                              : buttonFaces(QStringLiteral("exit"));
    auto* button = new PictureButton(faces, content);
    // A step of 660 with a width of 630 leaves 30 twips between buttons: button 3 starts at 120 +
    // 660 * 3 = 2100.
    button->setGeometry(twipRect(120 + 660 * i, 0, 630, 630));
    toolbar_[size_t(i)] = button;
    toolbarKeys->addButton(button);
    // The index is captured by value, since the loop variable is gone when a click arrives. Undo
    // is ignored here while the image is unchanged; the menu entry calls undo without that test.
    connect(button, &QAbstractButton::clicked, this, [this, i] {
      if (i < kToolCount)
        commands_.selectTool(DrawingTool(i));
      else if (i == int(ToolbarButton::Undo) && context_.values.imageChanged)
        commands_.undo();
      else if (i == int(ToolbarButton::Save))
        commands_.save();
      else if (i == int(ToolbarButton::Exit))
        close();
    });
    commands_.tips().setTip(button, i < kToolCount                  ? editor::toolTip(DrawingTool(i))
                                    : i == int(ToolbarButton::Undo) ? QStringLiteral("Undo last operation")
                                    : i == int(ToolbarButton::Save) ? QStringLiteral("Save current image")
                                                                    : QStringLiteral("Exit Editor"));
  }

  status_ = new QLabel(content);
  status_->setGeometry(twipRect(120, 675, 7245, 255));
  status_->setAlignment(Qt::AlignCenter);
  status_->setFrameStyle(QFrame::Box | QFrame::Plain);
  status_->setAutoFillBackground(true);
  // Called directly with the text the commands hold, because their statusChanged signal is not
  // connected until connectCommands runs.
  setStatus(commands_.statusText(), commands_.statusColor());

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
  commands_.tips().setTip(original_, QStringLiteral("Restore original image"));
  connect(original_, &IconPreview::clicked, &commands_, &EditorCommands::restoreOriginal);

  auto* transformKeys = new QButtonGroup(this);
  transformKeys->setExclusive(false);
  // It captures by reference because it is called only while this method runs; the action it is
  // given lives on, moved into the connection.
  auto pictureButton = [&](const char* faces, QRect where, const QString& tip, std::function<void()> action) {
    auto* button = new PictureButton(buttonFaces(QString::fromLatin1(faces)), content);
    transformKeys->addButton(button);
    button->setGeometry(where);
    commands_.tips().setTip(button, tip);
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    return button;
  };
  // Angles count clockwise, so the counterclockwise button passes -90 where the menu's equal turn
  // passes 270.
  rotateLeft_ =
      pictureButton("rotate_ccw", twipRect(5160, 1920, 510, 495), QStringLiteral("Rotate image 90° counterclockwise"),
                    [this] { commands_.transform([](EditorDocument& d) { rotateImage(d, -90); }); });
  rotateRight_ =
      pictureButton("rotate_cw", twipRect(5850, 1920, 510, 495), QStringLiteral("Rotate image 90° clockwise"),
                    [this] { commands_.transform([](EditorDocument& d) { rotateImage(d, 90); }); });
  flipVertical_ = pictureButton("flip_vertical", twipRect(5175, 2640, 480, 480),
                                QStringLiteral("Flip image vertically"), [this] { commands_.transform(flipVertical); });
  flipHorizontal_ =
      pictureButton("flip_horizontal", twipRect(5775, 2640, 480, 480), QStringLiteral("Flip image horizonally"),
                    [this] { commands_.transform(flipHorizontal); });
  const struct {
    const char* faces;
    int x, y;
    const char* tip;
  } shifts[] = {{"shift_left", 5160, 3600, "Shift image left"},
                {"shift_right", 5880, 3600, "Shift image right"},
                {"shift_up", 5520, 3240, "Shift image up"},
                {"shift_down", 5520, 3960, "Shift image down"}};
  // The rows must stand in the order of ShiftDirection, because the row number is cast to it:
  // shift_up is row 2 and becomes ShiftDirection(2).
  for (int i = 0; i < 4; ++i)
    shift_[size_t(i)] =
        pictureButton(shifts[i].faces, twipRect(shifts[i].x, shifts[i].y, 480, 480), QString::fromLatin1(shifts[i].tip),
                      [this, i] { commands_.shift(ShiftDirection(i)); });

  auto* coordinates = new QFrame(content);
  coordinates->setFrameStyle(QFrame::Box | QFrame::Sunken);
  coordinates->setGeometry(twipRect(5115, 4440, 1215, 525));
  labelAt(coordinates, QStringLiteral("X:"), QRect(4, 9, 14, 16));
  xLabel_ = labelAt(coordinates, QStringLiteral("31"), QRect(18, 9, 22, 16), Qt::AlignLeft | Qt::AlignVCenter);
  labelAt(coordinates, QStringLiteral("Y:"), QRect(42, 9, 14, 16));
  yLabel_ = labelAt(coordinates, QStringLiteral("31"), QRect(56, 9, 22, 16), Qt::AlignLeft | Qt::AlignVCenter);
  for (QLabel* label : {xLabel_, yLabel_}) label->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
  // The signal already counts from 1: unit 25 lies in column 2 and is shown as 3.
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
  paletteView_->setKeyboardBox(context_.values.editorLastPaletteBox);
  commands_.tips().setTip(paletteView_, QStringLiteral("Select left & right brush color"));
  connect(paletteView_, &PaletteView::pressed, &commands_, &EditorCommands::paletteClicked);
  connect(paletteView_, &PaletteView::doubleClicked, &commands_, &EditorCommands::redefinePaletteBox);

  // The tools recompose the icon on release and not while dragging, so the small preview follows a
  // stroke when the button goes up.
  connect(tools_.get(), &GridTools::iconChanged, this, [this] { editing_->setPicture(document_.preview()); });
  connect(tools_.get(), &GridTools::brushChanged, this, [this] { refreshBrushBoxes(); });
}

void IconEditorWindow::connectMenus() {
  EditorCommands* commands = &commands_;
  connect(menus_.save, &QAction::triggered, commands, &EditorCommands::save);
  connect(menus_.saveAs, &QAction::triggered, commands, &EditorCommands::saveAs);
  connect(menus_.exit, &QAction::triggered, this, &QWidget::close);
  connect(menus_.undo, &QAction::triggered, commands, &EditorCommands::undo);
  connect(menus_.copy, &QAction::triggered, this, [this] { files_.copyToClipboard(); });
  connect(menus_.paste, &QAction::triggered, commands, &EditorCommands::paste);
  connect(menus_.verticalFlip, &QAction::triggered, commands, [commands] { commands->transform(flipVertical); });
  connect(menus_.horizontalFlip, &QAction::triggered, commands, [commands] { commands->transform(flipHorizontal); });
  // The init-capture is there because a structured binding could not be captured by name before
  // C++20. The angle is copied, as the list is gone when the entry is chosen.
  for (const auto& [action, degrees] :
       {std::pair{menus_.rotate90, 90}, {menus_.rotate180, 180}, {menus_.rotate270, 270}})
    connect(action, &QAction::triggered, commands, [commands, degrees = degrees] {
      commands->transform([degrees](EditorDocument& d) { rotateImage(d, degrees); });
    });
  connect(menus_.rotateAny, &QAction::triggered, commands, &EditorCommands::rotateAnyAngle);
  // Qt has already flipped the entry's own mark when triggered arrives, so the new state is
  // derived from the canvas, which still holds the old one.
  connect(menus_.gridOn, &QAction::triggered, commands, [this] { commands_.setGridOn(!canvas_.gridOn()); });
  connect(menus_.lineGrid, &QAction::triggered, commands, [commands] { commands->setGridStyle(GridStyle::Line); });
  connect(menus_.dottedGrid, &QAction::triggered, commands, [commands] { commands->setGridStyle(GridStyle::Dotted); });
  connect(menus_.gridColor, &QAction::triggered, commands, &EditorCommands::chooseGridColor);
  connect(menus_.opaque, &QAction::triggered, commands, [commands] { commands->setTransparentMode(false); });
  connect(menus_.transparent, &QAction::triggered, commands, [commands] { commands->setTransparentMode(true); });
  connect(menus_.showToolTips, &QAction::triggered, commands, &EditorCommands::toggleToolTips);
  connect(menus_.contents, &QAction::triggered, this, &IconEditorWindow::showHelp);
  connect(menus_.about, &QAction::triggered, this, &IconEditorWindow::showAbout);
}

void IconEditorWindow::connectCommands() {
  connect(&commands_, &EditorCommands::statusChanged, this, &IconEditorWindow::setStatus);
  connect(&commands_, &EditorCommands::toolShown, this, &IconEditorWindow::showTool);
  connect(&commands_, &EditorCommands::pictureChanged, this, &IconEditorWindow::showPicture);
  connect(&commands_, &EditorCommands::gridSettingsChanged, this, &IconEditorWindow::showGridSettings);
  connect(&commands_, &EditorCommands::transparentModeChanged, this, [this](bool transparent) {
    menus_.opaque->setChecked(!transparent);
    menus_.transparent->setChecked(transparent);
  });
  connect(&commands_, &EditorCommands::toolTipsChanged, menus_.showToolTips, &QAction::setChecked);
  connect(&commands_, &EditorCommands::brushesChanged, this, &IconEditorWindow::refreshBrushBoxes);
  connect(&commands_, &EditorCommands::paletteChanged, this, [this] { paletteView_->setPicture(palette_.picture()); });
  connect(&commands_, &EditorCommands::originalChanged, this,
          [this] { original_->setPicture(files_.originalPicture()); });
}

void IconEditorWindow::loadSettings() {
  // The section has to be the one storePosition writes to, or the window would not come back where
  // it was left.
  StoredPlace(settings::section::EditingGrid).restore(*this);
  commands_.load();
}

// Any button but the right one answers with the left box, so None yields it too.
IconPreview* IconEditorWindow::brushBox(MouseButton button) const {
  return button == MouseButton::Right ? rightBrush_ : leftBrush_;
}

void IconEditorWindow::setStatus(const QString& text, const QColor& color) {
  status_->setText(text);
  // The palette is copied, changed and set back, since the widget hands it out read-only. The
  // black background shows because buildWidgets turned on autoFillBackground.
  QPalette colours = status_->palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, color);
  status_->setPalette(colours);
}

// update only schedules a paint of the grid, so the canvas must have been redrawn before this slot
// runs.
void IconEditorWindow::showPicture() {
  editing_->setPicture(document_.preview());
  grid_->update();
}

void IconEditorWindow::refreshBrushBoxes() {
  leftBrush_->setBackground(QColor(palette_.brush(MouseButton::Left)));
  rightBrush_->setBackground(QColor(palette_.brush(MouseButton::Right)));
}

// Each tool button is set, not just the new one, so the previous tool's button is released. Undo,
// Save and Exit lie past kToolCount and are left alone.
void IconEditorWindow::showTool(DrawingTool tool) {
  for (int i = 0; i < kToolCount; ++i) toolbar_[size_t(i)]->setLatched(i == int(tool));
  grid_->setCursor(toolCursor(tool));
}

// The marks come from the canvas and not from the clicked entry, which Qt toggles by itself: a
// second click on the line grid clears its mark, and this slot puts it back.
void IconEditorWindow::showGridSettings() {
  menus_.gridOn->setChecked(canvas_.gridOn());
  menus_.lineGrid->setChecked(canvas_.style() == GridStyle::Line);
  menus_.dottedGrid->setChecked(canvas_.style() != GridStyle::Line);
}

void IconEditorWindow::showHelp() {
  // A handler replaces the help file entirely. Without one, the file name is appended to appFolder
  // with no separator, so the folder has to end in one.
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

void IconEditorWindow::storePosition() { StoredPlace(settings::section::EditingGrid).store(*this); }

// Clearing the flag lets a window that is shown again after a close ask about saving once more.
void IconEditorWindow::showEvent(QShowEvent* event) {
  closing_ = false;
  QDialog::showEvent(event);
}

void IconEditorWindow::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    commands_.close();
    storePosition();
    // QDialog::closeEvent calls the virtual reject while the dialog is visible, so the flag must
    // be set before it; otherwise reject would call close again. A further close event then
    // neither asks nor stores the position a second time.
    closing_ = true;
  }
  QDialog::closeEvent(event);
}

// Escape closes the window the same way as the close box.
void IconEditorWindow::reject() {
  // Escape arrives with the flag clear and goes through close and closeEvent, then comes back here
  // with the flag set, where QDialog::reject hides the dialog.
  if (closing_)
    QDialog::reject();
  else
    close();
}

}  // namespace gw::editor
