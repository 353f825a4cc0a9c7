#pragma once
// How registry-style key paths and value names become QSettings keys:
// levels joined by '/', each level and name escaped so that no character
// of it can split a key or break a line of the file, and spellings resolved
// without regard to case against the keys already stored.

#include <QString>
#include <QStringList>

#include "settings/SettingsStore.h"

namespace gw::settings {

// '%', '/', '\', '=', control characters, a leading '[', ';' or '#' and
// surrounding white space are written as %XX (UTF-8 bytes).
QString escapedName(const QString& name);

// The section levels of a key path ("\Software\Glyphwork 95\Album" ->
// {"Album"}); never empty.
QStringList sectionLevels(RegistryRoot root, const QString& keyPath);
// Whether the key path is the settings root or one of its parents, whose
// removal takes every section of the settings tree with it.
bool holdsSettingsRoot(RegistryRoot root, const QString& keyPath);
// Whether a stored key lies in a section of the settings tree.
bool inSettingsTree(const QString& key);

// The levels joined by '/', each level spelled as the existing keys already
// spell it at that depth (case ignored); levels not yet present keep the
// given spelling.
QString spelledLike(const QStringList& existingKeys, const QStringList& levels);

// Whether any key lies in the section (spelled as stored).
bool sectionExists(const QStringList& existingKeys, const QString& section);

}  // namespace gw::settings
