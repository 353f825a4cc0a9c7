/*
 * Splits a key path at '\', escapes each level, then files the levels under the settings tree,
 * %machine or %classes. The store hands those levels, with an escaped value name added where
 * needed, to spelledLike together with the keys it holds; the joined result is the key to use, or
 * the section to look for with sectionExists. The only state kept is the root's own levels, split
 * once.
 */
#include "settings/SettingsKeys.h"

#include "settings/SettingsCatalogue.h"

namespace gw::settings {

namespace {

// Neither can equal an escaped name, where '%' is always followed by two hex digits.
const QLatin1String kOtherMachineKeys{"%machine"};
const QLatin1String kClassesRootKeys{"%classes"};

bool isSpecial(QChar c) {
  return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('%') || c == QLatin1Char('/') ||
         c == QLatin1Char('\\') || c == QLatin1Char('=');
}

// Splitting comes before escaping, so separators are not escaped, and leading or doubled '\' add
// no level.
QStringList escapedLevels(const QString& path) {
  QStringList levels = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  for (QString& level : levels) level = escapedName(level);
  return levels;
}

bool startsWithLevels(const QStringList& levels, const QStringList& prefix) {
  if (levels.size() < prefix.size()) return false;
  for (qsizetype i = 0; i < prefix.size(); ++i)
    if (levels.at(i).compare(prefix.at(i), Qt::CaseInsensitive) != 0) return false;
  return true;
}

const QStringList& settingsRootLevels() {
  static const QStringList levels = escapedLevels(section::Root);
  return levels;
}

}  // namespace

// For example " a=b " becomes "%20a%3Db%20"; in a name of nothing but white space, first reaches
// the end and every character is escaped.
QString escapedName(const QString& name) {
  // The file reader trims names, so surrounding white space is escaped too.
  qsizetype first = 0;
  while (first < name.size() && name.at(first).isSpace()) ++first;
  qsizetype last = name.size();
  while (last > first && name.at(last - 1).isSpace()) --last;
  QString out;
  out.reserve(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    const bool leadingMark = i == 0 && (c == QLatin1Char('[') || c == QLatin1Char(';') || c == QLatin1Char('#'));
    if (i >= first && i < last && !leadingMark && !isSpecial(c)) {
      out.append(c);
      continue;
    }
    for (const char byte : QString(c).toUtf8())
      out.append(QStringLiteral("%%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0')).toUpper());
  }
  return out;
}

QStringList sectionLevels(RegistryRoot root, const QString& keyPath) {
  QStringList levels = escapedLevels(keyPath);
  if (root == RegistryRoot::ClassesRoot) {
    levels.prepend(kClassesRootKeys);
    return levels;
  }
  const QStringList& settingsRoot = settingsRootLevels();
  // The root path itself is not longer than the root, so it goes under %machine and the result is
  // never empty.
  if (levels.size() > settingsRoot.size() && startsWithLevels(levels, settingsRoot))
    return levels.mid(settingsRoot.size());
  levels.prepend(kOtherMachineKeys);
  return levels;
}

bool holdsSettingsRoot(RegistryRoot root, const QString& keyPath) {
  if (root != RegistryRoot::LocalMachine) return false;
  const QStringList levels = escapedLevels(keyPath);
  // The prefix test is reversed here: an empty path, a parent and the root itself all match.
  return levels.size() <= settingsRootLevels().size() && startsWithLevels(settingsRootLevels(), levels);
}

bool inSettingsTree(const QString& key) { return !key.startsWith(QLatin1Char('%')); }

// With "Album/Left" stored, {"album", "TOP"} gives "Album/TOP"; the first matching key settles a
// level's spelling.
QString spelledLike(const QStringList& existingKeys, const QStringList& levels) {
  QStringList spelled = levels;
  QList<bool> resolved(levels.size(), false);
  qsizetype open = levels.size();
  for (const QString& key : existingKeys) {
    if (open == 0) break;
    // Level by level along the key, up to the first that differs: a key
    // of any depth costs no more than the levels asked for.
    qsizetype start = 0;
    // After a key's last level start is size + 1, which ends the walk; start == size is an empty
    // last level.
    for (qsizetype d = 0; d < levels.size() && start <= key.size(); ++d) {
      qsizetype end = key.indexOf(QLatin1Char('/'), start);
      if (end < 0) end = key.size();
      const QStringView keyLevel = QStringView(key).mid(start, end - start);
      if (keyLevel.compare(levels.at(d), Qt::CaseInsensitive) != 0) break;
      if (!resolved.at(d)) {
        spelled[d] = keyLevel.toString();
        resolved[d] = true;
        --open;
      }
      start = end + 1;
    }
  }
  return spelled.join(QLatin1Char('/'));
}

bool sectionExists(const QStringList& existingKeys, const QString& section) {
  // The '/' keeps "Album" from matching "Album 2/Left".
  const QString prefix = section + QLatin1Char('/');
  for (const QString& key : existingKeys)
    if (key.startsWith(prefix)) return true;
  return false;
}

}  // namespace gw::settings
