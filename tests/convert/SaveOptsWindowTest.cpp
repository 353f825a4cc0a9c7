/*
 * Operates the real widgets of the save options dialog and checks that they and the model follow
 * each other. A row change or click goes into the model, after which the texts, enabled states and
 * visible parts of the dialog are compared with the new entry. Some signals are emitted by hand,
 * because Qt sends them only for input from a user and not for a change made by code.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "convert/SaveOpts.h"
#include "settings/Settings.h"

namespace {

// Compares the full text, including any ampersand, and returns null when no button matches. Only
// the opening test checks for null; the others use the result directly.
QPushButton* button(const QDialog& dialog, const QString& text) {
  for (QPushButton* candidate : dialog.findChildren<QPushButton*>())
    if (candidate->text() == text) return candidate;
  return nullptr;
}

// The model is loaded before the dialog is built on it. The dialog is declared last and is
// therefore destroyed first, while its model still exists. It is shown at once, since isVisible()
// is false for every child of a hidden window.
class SaveOptsWindow : public testing::Test {
 protected:
  SaveOptsWindow() : model(values) {
    model.load();
    dialog = std::make_unique<gw::SaveOpts>(model);
    dialog->show();
  }

  gw::SharedValues values;
  gw::SaveOptionsModel model;
  std::unique_ptr<gw::SaveOpts> dialog;
};

TEST_F(SaveOptsWindow, OpensOnTheIconEntry) {
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("File Save Options"));
  // Entries 0 to 28; row 24 is the Windows Icon entry on which the model stands after loading.
  EXPECT_EQ(dialog->Format()->count(), 29);
  EXPECT_EQ(dialog->Format()->currentRow(), 24);
  EXPECT_FALSE(dialog->QfactorFrame()->isVisible());
  EXPECT_TRUE(dialog->SSCheck1()->isVisible());
  EXPECT_TRUE(dialog->Bit(8)->isChecked());
  EXPECT_FALSE(dialog->Bit(1)->isEnabled());
  // text() returns the ampersand that makes the 6 the button's shortcut key.
  EXPECT_EQ(dialog->Bit(16)->text(), QStringLiteral("1&6 Bit"));
  ASSERT_NE(button(*dialog, QStringLiteral("OK")), nullptr);
  EXPECT_TRUE(button(*dialog, QStringLiteral("OK"))->isDefault());
}

TEST_F(SaveOptsWindow, ControlsFollowTheChosenEntry) {
  dialog->Format()->setCurrentRow(17);  // TGA
  EXPECT_EQ(model.selectedEntry(), 17);
  EXPECT_FALSE(dialog->Bit(1)->isEnabled());
  EXPECT_FALSE(dialog->Bit(4)->isEnabled());
  EXPECT_TRUE(dialog->Bit(32)->isEnabled());
  EXPECT_TRUE(dialog->Bit(24)->isChecked());
  // TGA has no quality setting, yet the frame stays visible and is merely disabled. Only the icon
  // entries hide it, to make room for their own controls.
  EXPECT_TRUE(dialog->QfactorFrame()->isVisible());
  EXPECT_FALSE(dialog->QfactorFrame()->isEnabled());
  EXPECT_FALSE(dialog->SSCheck1()->isVisible());
  EXPECT_FALSE(dialog->Flavors()->isEnabled());

  dialog->Bit(16)->click();
  EXPECT_EQ(model.selectedBits(), 16);

  dialog->Format()->setCurrentRow(1);  // JPEG
  EXPECT_TRUE(dialog->Flavors()->isEnabled());
  EXPECT_EQ(dialog->Flavors()->count(), 3);
  EXPECT_EQ(dialog->PredefQ()->currentText(), QStringLiteral("CUSTOM"));
  EXPECT_FALSE(dialog->PredefQ()->isEnabled());
  EXPECT_EQ(dialog->CustomQBox()->text(), QStringLiteral("20"));
  EXPECT_EQ(dialog->CustomQBar()->value(), 20);

  // setValue() sends valueChanged by itself, so the box follows without a signal emitted by hand.
  dialog->CustomQBar()->setValue(90);
  EXPECT_EQ(dialog->CustomQBox()->text(), QStringLiteral("90"));
  dialog->CustomQBox()->setText(QStringLiteral("300"));
  // setText() does not send textEdited, so the test sends it as typing would. 300 is out of range,
  // and the bar stays at 90.
  emit dialog->CustomQBox()->textEdited(QStringLiteral("300"));
  EXPECT_EQ(dialog->CustomQBar()->value(), 90);
}

TEST_F(SaveOptsWindow, OkDoesNothingOutOfRange) {
  dialog->Format()->setCurrentRow(1);
  dialog->CustomQBox()->setText(QStringLiteral("1"));
  emit dialog->CustomQBox()->textEdited(QStringLiteral("1"));
  // 1 is below JPEG's minimum of 2, so OK must leave the dialog open and go unset. With 40, the
  // same button closes it as accepted.
  button(*dialog, QStringLiteral("OK"))->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(model.go());

  dialog->CustomQBox()->setText(QStringLiteral("40"));
  emit dialog->CustomQBox()->textEdited(QStringLiteral("40"));
  button(*dialog, QStringLiteral("OK"))->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(model.go());
}

TEST_F(SaveOptsWindow, CancelAndTheAspectRatioSwitch) {
  dialog->SSCheck1()->click();
  EXPECT_TRUE(gw::settings::readFlag(gw::settings::PreserveAspectRatio));
  button(*dialog, QStringLiteral("Cancel"))->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(model.go());
  // The switch took effect at the click, so Cancel closes the dialog without undoing it.
  EXPECT_TRUE(values.preserveAspectRatio);
}

// The dialog keeps one fixed size: the quality frame and the check box that
// come and go with the entry are shown at their full size, not squeezed.
TEST_F(SaveOptsWindow, IconSetEntriesShowTheirSizeList) {
  EXPECT_FALSE(dialog->IconSizesFrame()->isVisible());
  dialog->Format()->setCurrentRow(gw::SaveOptionsModel::kAppleIconEntry);
  EXPECT_TRUE(dialog->IconSizesFrame()->isVisible());
  EXPECT_FALSE(dialog->QfactorFrame()->isVisible());
  EXPECT_FALSE(dialog->IconSize(24)->isEnabled());
  EXPECT_TRUE(dialog->IconSize(48)->isEnabled());
  // Unticks 48, which is ticked by default. The stored list then lacks 48 but still has 24, even
  // though its box is disabled for the Apple icon.
  dialog->IconSize(48)->click();
  EXPECT_FALSE(model.iconSizeChecked(48));
  EXPECT_EQ(gw::settings::read(gw::settings::IconSizes), QStringLiteral("16,24,32,64,128,256"));
  // Both icon sets share one choice of sizes: 24 becomes available again with its tick, and 48
  // stays off.
  dialog->Format()->setCurrentRow(gw::SaveOptionsModel::kIconSetEntry);
  EXPECT_TRUE(dialog->IconSize(24)->isEnabled());
  EXPECT_TRUE(dialog->IconSize(24)->isChecked());
  EXPECT_FALSE(dialog->IconSize(48)->isChecked());
  dialog->Format()->setCurrentRow(gw::SaveOptionsModel::kWebpEntry);
  EXPECT_FALSE(dialog->IconSizesFrame()->isVisible());
  EXPECT_TRUE(dialog->QfactorFrame()->isVisible());
  EXPECT_FALSE(dialog->CustomQBox()->isEnabled());
  dialog->Flavors()->setCurrentIndex(1);
  // activated is sent only when a user picks an item, so setCurrentIndex() alone would not pass
  // the lossy flavour on to the model.
  emit dialog->Flavors()->activated(1);
  EXPECT_TRUE(dialog->CustomQBox()->isEnabled());
}

// Goes through every entry, because each may show a different set of controls in the same space.
TEST_F(SaveOptsWindow, ControlsShownByAnEntryAreNotSqueezed) {
  for (int entry = 0; entry < gw::SaveOptionsModel::kEntryCount; ++entry) {
    SCOPED_TRACE(entry);
    dialog->Format()->setCurrentRow(entry);
    // Lets pending layout work run first; otherwise the sizes measured could still belong to the
    // previous entry.
    QApplication::processEvents();
    for (const QWidget* control :
         {static_cast<QWidget*>(dialog->QfactorFrame()), static_cast<QWidget*>(dialog->SSCheck1()),
          static_cast<QWidget*>(dialog->IconSizesFrame())}) {
      // A hidden control's size says nothing about squeezing, so only the visible ones are
      // measured.
      if (!control->isVisible()) continue;
      EXPECT_GE(control->height(), control->minimumSizeHint().height());
      EXPECT_GE(control->width(), control->minimumSizeHint().width());
    }
  }
}

}  // namespace
