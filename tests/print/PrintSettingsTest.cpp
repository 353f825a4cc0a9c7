// The thumbnails print settings: immediate apply, floors and what is stored.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <optional>

#include "PrintFixtures.h"
#include "ScriptedPrompter.h"
#include "print/PrintSettingsDialog.h"
#include "settings/Settings.h"

namespace gw {
namespace {

// Each row makes one edit on a fresh layout whose fields all start at 55, so an expected 55 means
// the edit left the layout alone. Ignored and Refused differ only in the beep.
TEST(PrintSettingsModelTest, EachChangeAppliesAtOnce) {
  struct Case {
    LayoutField field;
    const char* typed;
    qint32 inForce;
    std::optional<QString> stored;
    LayoutEdit outcome;
  };
  // A floored value goes into force but is not stored: "-5" for ImageLeft puts 0 in the layout,
  // while "0" for PrintScale and "-2" for LinesPerPage put 1 there.
  const Case cases[] = {
      {LayoutField::ImageLeft, "120", 120, QStringLiteral("120"), LayoutEdit::Applied},
      {LayoutField::ImageTop, "007", 7, QStringLiteral("007"), LayoutEdit::Applied},  // stored as typed
      {LayoutField::CaptionLeft, "0", 0, QStringLiteral("0"), LayoutEdit::Applied},
      {LayoutField::ImageLeft, "-5", 0, std::nullopt, LayoutEdit::Floored},
      {LayoutField::PrintScale, "3", 3, QStringLiteral("3"), LayoutEdit::Applied},
      {LayoutField::PrintScale, "0", 1, std::nullopt, LayoutEdit::Floored},
      {LayoutField::LinesPerPage, "-2", 1, std::nullopt, LayoutEdit::Floored},
      {LayoutField::ImagesPerLine, "2.5", 2, QStringLiteral("2"), LayoutEdit::Applied},  // halves to even
      {LayoutField::ImagesPerLine, " 06", 6, QStringLiteral("6"), LayoutEdit::Applied},
      {LayoutField::XSpacing, "", 55, std::nullopt, LayoutEdit::Ignored},
      {LayoutField::CaptionTop, "-", 55, std::nullopt, LayoutEdit::Ignored},
      {LayoutField::YSpacing, "abc", 55, std::nullopt, LayoutEdit::Refused},
      {LayoutField::YSpacing, "40000", 55, std::nullopt, LayoutEdit::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Several rows use the same field, so its setting is blanked first. Otherwise the "120" stored
    // by the first row would still be there when the "-5" row expects nothing stored.
    WriteSetting(settingOf(c.field).section, settingOf(c.field).name, QString());
    PrintLayout layout;
    for (LayoutField field : kLayoutFields) setValue(layout, field, 55);
    Desktop desktop;
    PrintSettingsModel model(layout, desktop);
    EXPECT_EQ(model.edit(c.field, QString::fromLatin1(c.typed)), c.outcome);
    EXPECT_EQ(valueOf(layout, c.field), c.inForce);
    // An absent value is compared as a null QString, which Qt treats as equal to an empty one.
    EXPECT_EQ(settings::read(settingOf(c.field)), c.stored.value_or(QString()));
    const bool beeps = c.outcome == LayoutEdit::Floored || c.outcome == LayoutEdit::Refused;
    EXPECT_EQ(desktop.beepCount(), beeps ? 1 : 0);
  }
}

TEST(PrintSettingsDialogTest, OpeningStoresNothingAndEditsStoreAtOnce) {
  SharedValues values;
  // The numbers differ from one another, so a box bound to the wrong field shows the wrong text.
  values.print = {true, 2, 10, 20, 30, 40, 50, 60, 7, 8};
  Desktop desktop;
  ScriptedPrompter prompter;
  AppContext context{prompter, desktop, values};
  PrintSettingsDialog dialog(context);

  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Thumbnails Print Settings"));
  EXPECT_EQ(dialog.box(LayoutField::ImageTop)->text(), QStringLiteral("20"));
  EXPECT_EQ(dialog.box(LayoutField::LinesPerPage)->text(), QStringLiteral("8"));
  EXPECT_TRUE(dialog.captionBox()->isChecked());
  for (LayoutField field : kLayoutFields) EXPECT_TRUE(settings::read(settingOf(field)).isEmpty());

  // Setting the text is enough: no button is pressed before the shared layout and the setting are
  // checked.
  dialog.box(LayoutField::XSpacing)->setText(QStringLiteral("75"));
  EXPECT_EQ(values.print.xSpacing, 75);
  EXPECT_EQ(settings::read(settings::XSpacing), QStringLiteral("75"));

  dialog.captionBox()->setChecked(false);
  EXPECT_FALSE(values.print.printIconCaption);
  // The flag is stored as a number, "0" for off and "-1" for on.
  EXPECT_EQ(settings::read(settings::PrintIconCaption), QStringLiteral("0"));
  dialog.captionBox()->setChecked(true);
  EXPECT_EQ(settings::read(settings::PrintIconCaption), QStringLiteral("-1"));
}

}  // namespace
}  // namespace gw
