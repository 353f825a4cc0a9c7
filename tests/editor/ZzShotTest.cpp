/*
 * Plays a short drawing session in a real editor window and saves a picture of that window as a
 * PNG for a person to look at. The settings are written first, then the window is built and shown,
 * then the mouse events go to its grid.
 */
#include <gtest/gtest.h>
#include <QTest>
#include "editor/IconEditorWindow.h"
#include "editor/EditingGridView.h"
#include "platform/ScriptedPrompter.h"
#include "settings/Settings.h"
TEST(Shot, Window) {
  gw::ScriptedPrompter prompter; gw::Desktop desktop; gw::SharedValues values; values.editNewImage = true;
  gw::AppContext context{prompter, desktop, values};
  // The mask keeps 24 bits: box 8 gives 16372696 unchanged, while box 9 gives 18419283, which
  // wraps to 1642067.
  for (int n = 1; n <= 48; ++n) gw::WriteSetting(gw::settings::section::ColorPalette, gw::settings::colorBoxName(n), QString::number((n * 0x1F3A7B) & 0xFFFFFF));
  gw::settings::write(gw::settings::LeftMouseColor, qint64(0x0000FF));
  gw::settings::writeFlag(gw::settings::GridOn, true);
  gw::settings::write(gw::settings::GridType, qint64(1));
  gw::settings::write(gw::settings::GridColor, qint64(0xC0C0C0));
  gw::editor::IconEditorWindow w(context); w.show();
  QTest::mousePress(w.grid(), Qt::LeftButton, Qt::NoModifier, QPoint(35, 45));
  QTest::mouseMove(w.grid(), QPoint(135, 45)); QTest::mouseRelease(w.grid(), Qt::LeftButton, Qt::NoModifier, QPoint(135, 45));
  w.selectTool(gw::editor::DrawingTool::CircleOutline);
  QTest::mousePress(w.grid(), Qt::LeftButton, Qt::NoModifier, QPoint(55, 85));
  // No release follows this move, so the window is grabbed while the circle is still being
  // dragged.
  QTest::mouseMove(w.grid(), QPoint(255, 205));
  w.grab().save("/tmp/editor-art/window.png");
}
