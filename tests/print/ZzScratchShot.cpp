/*
 * Draws the print preview window and the print settings dialog with sample data and saves a
 * picture of each as a PNG under /tmp for viewing by eye.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include "PrintFixtures.h"
#include "platform/ScriptedPrompter.h"
#include "print/PrintPreviewWindow.h"
#include "print/PrintSettingsDialog.h"
#include "print/PrinterChoice.h"
namespace gw {
TEST(ZzScratch, Shot) {
  QTemporaryDir folder;
  SharedValues values; Desktop desktop; ScriptedPrompter prompter; AppContext context{prompter, desktop, values};
  PrinterChoice printers; printers.use(test::pdfPrinter(folder.filePath("a.pdf"), 300));
  QImage image(640, 480, QImage::Format_RGB32); image.fill(Qt::darkCyan);
  PrintPreviewWindow w(context, printers, image); w.setScreenTwips(15, 15); w.load(); w.show();
  w.grab().save("/tmp/gw_preview.png");
  // Assigned once the preview has been grabbed, so these values can show only in the settings
  // dialog's picture.
  values.print = {true, 1, 150, 240, 0, 111, 225, 165, 10, 16};
  PrintSettingsDialog d(context); d.show(); d.grab().save("/tmp/gw_settings.png");
}
}
