#pragma once
// Test helpers: every test runs with fresh, empty XDG_CONFIG_HOME,
// XDG_DATA_HOME and XDG_CACHE_HOME folders (set by the listener the shared
// test main installs), so settings, work files and cached thumbnails never
// leak between tests.

#include <QByteArray>
#include <QString>

namespace gw::test {

// The per-test folders of the running test.
QString configHome();
QString dataHome();
QString cacheHome();
// The settings file of the running test.
QString settingsFilePath();

// A folder of the shared fixtures (tests/fixtures/...).
QString fixturePath(const QString& relative);
// Writes bytes to a file, creating folders; returns the path.
QString writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// Waits (a second at most) until a file changed now gets a later change
// time than the one at path has: the file system's clock moves in ticks, so
// a rewrite within the same tick could not be told apart by its times.
void waitForALaterTimeStamp(const QString& path);

}  // namespace gw::test
