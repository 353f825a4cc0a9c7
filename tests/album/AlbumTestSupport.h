#pragma once
// Small fixtures of the album tests: image, icon and library files made on
// the spot, and an album (controller and client area) on a scripted
// prompter.

#include <QColor>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "album/AlbumClientArea.h"
#include "album/AlbumController.h"
#include "platform/Desktop.h"
#include "ScriptedPrompter.h"
#include "settings/SharedValues.h"

namespace gw::test {

// A w x h picture of one colour saved in the format its extension names.
QString makeImage(const QString& path, int width, int height, const QColor& color = Qt::blue);
// A 32 x 32 single-image 4-bit icon file.
QString makeIcon(const QString& path, const QColor& color = Qt::red);
// Bytes that no reader takes for an image.
QString makeJunk(const QString& path, int size = 1234);
// A PE32+ library holding count icon groups (built with mingw-w64
// windres and ld); empty when the tools fail. Group i shows the hue
// firstHue + 37 i; libraries that differ in firstHue only are of one size.
QString makeLibrary(const QString& folder, const QString& name, int count, int firstHue = 0);

struct AlbumHarness {
  explicit AlbumHarness(const QString& folder, std::unique_ptr<ThumbnailSource> source = nullptr);

  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
  AlbumClientArea area;
  std::unique_ptr<AlbumController> controller;

  int visibleSlots() const;
  QString countLine() const;
  QString folderLine() const;
  QString leftLabel() const;
  QString rightLabel() const;
};

}  // namespace gw::test
