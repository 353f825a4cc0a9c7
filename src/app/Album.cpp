/*
 * Builds the main window and connects its start-up and closing to the sequences that carry them
 * out. Hooks set from outside are copied when start or closeEvent runs, and the window fills the
 * unset ones it can serve itself, so they must be set before that. The about box and the help
 * window are created on demand and then reused.
 */
#include "app/Album.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "widgets/CaptionBar.h"
#include "widgets/WindowPlacement.h"
#include "app/HelpWindow.h"
#include "widgets/DialogOwner.h"
#include "platform/Twips.h"
#include "widgets/QtPrompter.h"
#include "widgets/WidgetDesktop.h"
#include "viewers/AboutBox.h"
#include "settings/HeldSettings.h"

namespace gw {

// At 15 twips to the pixel, 7725 / 15 gives 515 and 6390 / 15 gives 426.
QSize Album::clientSize() { return QSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips)); }

// context_ is built from the prompter, the desktop and the values, so the class must declare it
// after them: members are initialised in declaration order.
Album::Album(std::unique_ptr<Prompter> prompter, std::unique_ptr<Desktop> desktop)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      prompter_(prompter ? std::move(prompter) : std::make_unique<QtPrompter>()),
      desktop_(desktop ? std::move(desktop) : std::make_unique<WidgetDesktop>()),
      context_{*prompter_, *desktop_, values_} {
  setObjectName(QStringLiteral("Album"));
  prompter_->setParentWindow(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  caption_ = new CaptionBar(this, kAlbumCaption);
  layout->addWidget(caption_);
  menuBar_ = new QMenuBar(this);
  // Keeps the menu bar inside this layout on platforms that would otherwise move it to the top of
  // the screen.
  menuBar_->setNativeMenuBar(false);
  layout->addWidget(menuBar_);
  clientHolder_ = new QWidget(this);
  clientHolder_->setFixedSize(clientSize());
  layout->addWidget(clientHolder_);

  setWindowTitle(kAlbumCaption);
}

Album::~Album() = default;

void Album::setClientArea(QWidget* area) {
  // Passing the present widget again keeps it; passing null deletes it and leaves the client area
  // empty.
  if (client_ && client_ != area) delete client_.data();
  client_ = area;
  if (!area) return;
  area->setParent(clientHolder_);
  area->setGeometry(QRect(QPoint(0, 0), clientSize()));
  // setParent hides a widget, so even one that was visible must be shown again.
  area->show();
}

StartupResult Album::start() {
  StartupSequence sequence(context_, boundStartupHooks());
  return sequence.run();
}

StartupHooks Album::boundStartupHooks() {
  StartupHooks hooks = startupHooks_;
  if (!hooks.placeWindow) hooks.placeWindow = [this](QPoint position) { placeAt(position); };
  if (!hooks.showWindow)
    hooks.showWindow = [this] {
      show();
      raise();
      activateWindow();
    };
  if (!hooks.showOpeningScreen) hooks.showOpeningScreen = [this] { showAboutModal(); };
  return hooks;
}

ClosingHooks Album::boundClosingHooks() {
  ClosingHooks hooks = closingHooks_;
  if (!hooks.tellAboutHeldSettings)
    hooks.tellAboutHeldSettings = [this] { settings::tellAboutHeldSettings(context_.prompter); };
  if (!hooks.endProgram) hooks.endProgram = [] { QCoreApplication::exit(0); };
  return hooks;
}

void Album::placeAt(QPoint position) { placeWindow(*this, position); }

AboutBox& Album::aboutBox() {
  if (!about_) {
    about_ = new AboutBox(context_, this);
    // Connected only at creation; connecting at each use would repeat the signal once for every
    // earlier call.
    connect(about_, &AboutBox::openingScreenChanged, this, &Album::openingScreenChanged);
  }
  return *about_;
}

void Album::showAboutModal() { aboutBox().showModal(); }

void Album::showAbout() { aboutBox().showModeless(); }

HelpWindow* Album::helpWindow() const { return help_; }

void Album::showHelp(const QString& helpFile) {
  // The help window belongs to the window it was asked from: over a modal
  // window (the editor) only a window of its own can be used.
  QWidget* owner = dialogOwner(this);
  // When help is asked for from the help window itself or from inside it, that window would become
  // its own parent, so it keeps the parent it has.
  if (help_ && (owner == help_ || help_->isAncestorOf(owner))) owner = help_->parentWidget();
  // help_ is null again once an earlier owner was destroyed and took the window with it; a new one
  // is made then.
  if (!help_) help_ = new HelpWindow(context_, owner);
  // The flags are passed along because setParent without them would turn the window into a child
  // embedded in its owner.
  if (help_->parentWidget() != owner) help_->setParent(owner, help_->windowFlags());
  help_->showContents(helpFile);
}

void Album::closeEvent(QCloseEvent* event) {
  // Closing cannot be cancelled and runs once, however it was asked for.
  event->accept();
  if (closing_) return;
  // Set before the sequence runs, so a second close event that arrives during its questions
  // returns at the check above.
  closing_ = true;
  ClosingSequence(boundClosingHooks()).run(windowFramePosition(*this));
}

void Album::mouseReleaseEvent(QMouseEvent* event) {
  // Frees a mouse grab held by whichever widget has it. Override cursors form a stack and each
  // restore removes one, so the loop runs until none is left.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  raise();
  activateWindow();
  event->accept();
}

}  // namespace gw
