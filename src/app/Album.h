#pragma once
// The main window "Image Browser": a fixed-size window without a maximise
// button, made of the gradient caption bar, the menu bar and a client area
// of 7725 x 6390 twips (515 x 426 pixels) that the album's widget fills.
// It owns the program's prompter, desktop services and shared values and
// hands them to the other windows as an AppContext. Its start-up and
// closing run StartupSequence and ClosingSequence; what those ask of the
// album, menus and trash can is bound through startupHooks() and
// closingHooks().

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/ClosingSequence.h"
#include "app/StartupSequence.h"
#include "settings/AppContext.h"

class QMenuBar;

namespace gw {

class AboutBox;
class CaptionBar;
class HelpWindow;

inline const QString kAlbumCaption = QStringLiteral("Image Browser");
inline constexpr int kClientWidthTwips = 7725;
inline constexpr int kClientHeightTwips = 6390;

class Album : public QWidget {
  Q_OBJECT

 public:
  // Without arguments the window uses the Qt prompter and the real desktop;
  // tests pass a scripted prompter and a desktop with a forced depth.
  explicit Album(std::unique_ptr<Prompter> prompter = nullptr, std::unique_ptr<Desktop> desktop = nullptr);
  ~Album() override;

  AppContext& context() { return context_; }
  Prompter& prompter() { return *prompter_; }
  Desktop& desktop() { return *desktop_; }
  SharedValues& values() { return values_; }

  CaptionBar* captionBar() const { return caption_; }
  QMenuBar* menuBar() const { return menuBar_; }

  // Places the album's widget over the whole client area (the window takes
  // ownership; a previous client widget is deleted).
  void setClientArea(QWidget* area);
  QWidget* clientArea() const { return client_; }
  // The client area's fixed size in pixels (515 x 426).
  static QSize clientSize();

  // Hooks for the parts of the start-up and closing that other windows
  // carry out. The window fills placeWindow, showWindow, showOpeningScreen,
  // checkOpeningScreen (when unset by the menus) and endProgram itself.
  StartupHooks& startupHooks() { return startupHooks_; }
  ClosingHooks& closingHooks() { return closingHooks_; }

  // The whole start-up; EndProgram when the user declined to go on (the
  // window was never shown).
  StartupResult start();
  // The listing-ready flag: false until the start-up has finished.
  bool listingReady() const { return values_.listingReady; }
  // True once the window has been closed: the program is ending. A close
  // during the start-up's first fill happens before the main event loop
  // runs, so main() must not start it then.
  bool closed() const { return closing_; }

  // The about box, created on first use: modal as the opening screen,
  // without blocking from "A&bout".
  AboutBox& aboutBox();
  void showAboutModal();
  void showAbout();

  // The help window, created on first use, showing the help file at its
  // contents page without blocking ("&Contents", "How do I...?").
  void showHelp(const QString& helpFile);
  HelpWindow* helpWindow() const;

 signals:
  // The opening-screen flag changed in the about box's check box; the
  // "&Opening Screen" menu entry follows it.
  void openingScreenChanged(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  StartupHooks boundStartupHooks();
  ClosingHooks boundClosingHooks();
  void placeAt(QPoint position);

  std::unique_ptr<Prompter> prompter_;
  std::unique_ptr<Desktop> desktop_;
  SharedValues values_;
  AppContext context_;

  CaptionBar* caption_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QWidget* clientHolder_ = nullptr;
  QPointer<QWidget> client_;
  QPointer<AboutBox> about_;
  QPointer<HelpWindow> help_;

  StartupHooks startupHooks_;
  ClosingHooks closingHooks_;
  bool closing_ = false;
};

}  // namespace gw
