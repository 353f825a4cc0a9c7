/*
 * Inverts the main window's option switches in context_.values and passes each change on to the
 * menu entries and the stored settings. The shared values lead: entries and tip timer are set from
 * them, so a toggle changes the value before anything reads it. Entries and timer may be null and
 * are then skipped.
 */
#include "app/commands/OptionsCommands.h"

#include <QAction>

#include "app/TipTimer.h"
#include "settings/Settings.h"
#include "viewers/BackgroundColor.h"

namespace gw {

OptionsCommands::OptionsCommands(AppContext& context, TipTimer* tips, QAction* openingScreenEntry,
                                 QAction* toolTipsEntry, QObject* parent)
    : QObject(parent),
      context_(context),
      tips_(tips),
      openingScreenEntry_(openingScreenEntry),
      toolTipsEntry_(toolTipsEntry) {}

void OptionsCommands::showCurrentValues() {
  if (openingScreenEntry_) openingScreenEntry_->setChecked(context_.values.openingScreen);
  if (toolTipsEntry_) toolTipsEntry_->setChecked(context_.values.toolTips);
  if (tips_) {
    if (context_.values.toolTips)
      tips_->start();
    else
      tips_->stop();
  }
}

void OptionsCommands::toggleToolTips() {
  context_.values.toolTips = !context_.values.toolTips;
  showCurrentValues();
  settings::writeFlag(settings::ToolTips, context_.values.toolTips);
  emit toolTipsChanged(context_.values.toolTips);
}

void OptionsCommands::toggleOpeningScreen() {
  context_.values.openingScreen = !context_.values.openingScreen;
  // Only this entry is set; showCurrentValues() would also start or stop the tip timer, which this
  // switch does not concern.
  if (openingScreenEntry_) openingScreenEntry_->setChecked(context_.values.openingScreen);
  settings::writeFlag(settings::OpeningScreen, context_.values.openingScreen);
}

void OptionsCommands::chooseBackgroundColor() { mnuImgBackColor_Click(context_, applyBackground_); }

}  // namespace gw
