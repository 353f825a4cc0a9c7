#pragma once
// Turns a file into the editor's document: icons through the icon reader
// (mask kept; other sizes as the reader gives them), other pictures through
// the imaging component (top-left 32 x 32 pixels, opaque).

#include <QImage>
#include <QString>

#include "editor/IconPlanes.h"
#include "platform/Failure.h"

namespace gw::editor {

struct LoadedPicture {
  IconPlanes planes;
  // The picture as opened, with transparency, for the "Original" preview.
  QImage original;
};

Outcome<LoadedPicture> loadPicture(const QString& path);
// A plain picture (clipboard) as the document.
LoadedPicture pictureFromImage(const QImage& image);

}  // namespace gw::editor
