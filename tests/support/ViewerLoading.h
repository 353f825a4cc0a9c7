#pragma once
// Waiting for the full picture viewer's decode in a test: the viewer shows
// its picture once the decoding helper has answered.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "viewers/FullPictureViewer.h"

namespace gw::test {

// Waits (at most a minute) until the viewer's decode has ended; true when
// it shows the picture.
inline bool waitForPicture(FullPictureViewer& viewer, QSignalSpy& loaded) {
  if (loaded.isEmpty() && viewer.isLoading()) EXPECT_TRUE(loaded.wait(60000)) << "the viewer's decode did not end";
  return !loaded.isEmpty() && loaded.takeFirst().at(0).toBool();
}

// Shows the file in the viewer and waits for its picture.
inline bool showAndWait(FullPictureViewer& viewer, const QString& path) {
  QSignalSpy loaded(&viewer, &FullPictureViewer::pictureLoaded);
  if (!viewer.ShowFullPicture(path)) return false;
  return waitForPicture(viewer, loaded);
}

}  // namespace gw::test
