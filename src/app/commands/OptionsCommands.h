#pragma once
// The switches of the "&Options" menu that live in the main window: the
// opening screen, the tool tips, and the image background colour.

#include <QColor>
#include <QObject>
#include <functional>

#include "settings/AppContext.h"

class QAction;

namespace gw {

class TipTimer;

class OptionsCommands : public QObject {
  Q_OBJECT
 public:
  // The menu entries are checked to match the values; either may be null.
  OptionsCommands(AppContext& context, TipTimer* tips, QAction* openingScreenEntry, QAction* toolTipsEntry,
                  QObject* parent = nullptr);

  // The work picture and all 60 slots take a new background colour.
  void setBackgroundApplier(std::function<void(const QColor&)> apply) { applyBackground_ = std::move(apply); }

  // "&Show Tools Tip": inverts ToolTips, starts or stops the tips and
  // stores the switch.
  void toggleToolTips();
  // "&Opening Screen": inverts and stores the switch (read at start-up).
  void toggleOpeningScreen();
  // "Image &Background Color".
  void chooseBackgroundColor();

  // Checks the entries and runs the tip timer as the values say (after
  // start-up, or after the editor changed the tool tip switch).
  void showCurrentValues();

 signals:
  // The editor's menu checks its own entry.
  void toolTipsChanged(bool on);

 private:
  AppContext& context_;
  TipTimer* tips_;
  QAction* openingScreenEntry_;
  QAction* toolTipsEntry_;
  std::function<void(const QColor&)> applyBackground_;
};

}  // namespace gw
