#include "settings/SettingsFile.h"

#include "settings/SettingsFileOnDisk.h"

#include <QHash>
#include <QFileDevice>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <unordered_map>
#include <utility>

namespace gw::settings {

namespace {

QString unescapeValue(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != QLatin1Char('\\') || i + 1 == text.size()) {
      out.append(c);
      continue;
    }
    const QChar next = text.at(i + 1);
    if (next == QLatin1Char('\\'))
      out.append(QLatin1Char('\\'));
    else if (next == QLatin1Char('n'))
      out.append(QLatin1Char('\n'));
    else if (next == QLatin1Char('r'))
      out.append(QLatin1Char('\r'));
    else if (next == QLatin1Char('0'))
      out.append(QChar(0));
    else {
      // Not one of ours: a backslash typed by hand stays as it is.
      out.append(c);
      continue;
    }
    ++i;
  }
  return out;
}

QString escapeValue(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char('\\'))
      out.append(QLatin1String("\\\\"));
    else if (c == QLatin1Char('\n'))
      out.append(QLatin1String("\\n"));
    else if (c == QLatin1Char('\r'))
      out.append(QLatin1String("\\r"));
    else if (c.unicode() == 0)
      out.append(QLatin1String("\\0"));
    else
      out.append(c);
  }
  return out;
}

// A name typed by hand with a character that the program always escapes in
// its own names ('/', '\\', a lone '%' or one that begins like the comments'):
// escaped the same way, so the program finds it and it cannot split a key or
// pass for the section marker or the comments.
QString storedName(QString name) {
  name.replace(QLatin1Char('/'), QLatin1String("%2F")).replace(QLatin1Char('\\'), QLatin1String("%5C"));
  if (name == kSectionMarker || name.startsWith(kCommentsName)) name.replace(0, 1, QStringLiteral("%25"));
  return name;
}

// Keeps the first spelling of every section level and of every value name,
// so that names differing only in case become one. The names form a tree
// (a level or a value name below its section), so that resolving a path of
// any depth costs time and memory linear in its length: no prefix of it is
// stored or folded again.
class SpellingFolder {
 public:
  QString section(const QStringList& levels) {
    QString spelled;
    int node = kRoot;
    for (const QString& level : levels) {
      node = child(node, level);
      if (!spelled.isEmpty()) spelled.append(QLatin1Char('/'));
      spelled.append(spellings_.at(node));
    }
    sectionNode_ = node;
    return spelled;
  }
  // The key of a value of the section last resolved.
  QString key(const QString& section, const QString& name) {
    return section + QLatin1Char('/') + spellings_.at(child(sectionNode_, name));
  }

 private:
  static constexpr int kRoot = -1;
  int child(int parent, const QString& name) {
    const auto [known, added] = children_.try_emplace({parent, name.toLower()}, int(spellings_.size()));
    if (added) spellings_.append(name);
    return known->second;
  }
  struct ChildHash {
    size_t operator()(const std::pair<int, QString>& child) const { return qHash(child.second, size_t(child.first)); }
  };
  std::unordered_map<std::pair<int, QString>, int, ChildHash> children_;
  QList<QString> spellings_;
  int sectionNode_ = kRoot;
};

// A line that is not text of ours: a NUL (what a crash during a write often
// leaves), an over-long line or bytes that are not UTF-8.
bool spoiled(QByteArrayView raw) { return raw.contains('\0') || raw.size() > kMaxSettingsLineBytes; }

// The levels of a section header. An unterminated "[Album" still names its
// section, so that the values after it are kept where they belong.
QStringList headerLevels(const QString& trimmed, bool& damaged) {
  qsizetype end = trimmed.lastIndexOf(QLatin1Char(']'));
  if (end != trimmed.size() - 1) damaged = true;
  if (end < 0) end = trimmed.size();
  // '/' separates levels for QSettings; typed by hand it counts as '\\'.
  static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
  return trimmed.mid(1, end - 1).split(separators, Qt::SkipEmptyParts);
}

bool isComments(const QString& name) { return name == kCommentsName; }

// The comment lines of each section, gathered apart and stored at the end:
// appending to a value of the map would copy its text at every line, and
// the key of a deep section is made once for a run of comments, not at
// every line.
class CommentGatherer {
 public:
  // After a header line the comments belong to another section.
  void endRun() { current_ = -1; }
  bool inRun() const { return current_ >= 0; }
  void startRun(QString key) {
    runs_.append({std::move(key), QString()});
    current_ = runs_.size() - 1;
  }
  void add(const QString& line) {
    QString& text = runs_[current_].second;
    if (!text.isEmpty()) text.append(QLatin1Char('\n'));
    text.append(line);
  }
  // A section met twice keeps the comments of both places, in order.
  void storeInto(QSettings::SettingsMap& values) const {
    QHash<QString, QString> merged;
    for (const auto& [key, text] : runs_) {
      QString& all = merged[key];
      if (!all.isEmpty()) all.append(QLatin1Char('\n'));
      all.append(text);
    }
    for (auto it = merged.cbegin(); it != merged.cend(); ++it) values.insert(it.key(), it.value());
  }

 private:
  QList<std::pair<QString, QString>> runs_;
  qsizetype current_ = -1;
};

}  // namespace

ParsedSettings parseSettingsText(const QByteArray& text, bool cut) {
  ParsedSettings parsed;
  SpellingFolder folder;
  QString section;
  bool inSection = false;
  CommentGatherer comments;
  // The last line of a file read only in part is incomplete.
  if (cut) parsed.damaged = true;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  for (qsizetype start = 0; start <= text.size();) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) {
      if (cut) break;
      end = text.size();
    }
    QByteArrayView raw(text.constData() + start, end - start);
    start = end + 1;
    if (raw.endsWith('\r')) raw.chop(1);
    decoder.resetState();
    const QString line = spoiled(raw) ? QString() : QString(decoder.decode(raw));
    if (line.isNull() || decoder.hasError()) {
      parsed.damaged = true;
      // A spoiled header leaves the values after it without a section:
      // they are dropped rather than put into the section before.
      if (raw.trimmed().startsWith('[')) {
        inSection = false;
        comments.endRun();
      }
      continue;
    }
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) continue;
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'))) {
      if (!comments.inRun()) comments.startRun(inSection ? folder.key(section, kCommentsName) : kCommentsName);
      comments.add(trimmed);
      continue;
    }
    if (trimmed.startsWith(QLatin1Char('['))) {
      comments.endRun();
      const QStringList levels = headerLevels(trimmed, parsed.damaged);
      inSection = !levels.isEmpty();
      if (!inSection) {
        parsed.damaged = true;
        continue;
      }
      section = folder.section(levels);
      parsed.values.insert(folder.key(section, kSectionMarker), QString());
      parsed.settingsFound = true;
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QString name = equals > 0 ? line.left(equals).trimmed() : QString();
    if (!inSection || name.isEmpty()) {
      parsed.damaged = true;
      continue;
    }
    parsed.values.insert(folder.key(section, storedName(name)), unescapeValue(line.mid(equals + 1)));
    parsed.settingsFound = true;
  }
  comments.storeInto(parsed.values);
  return parsed;
}

QByteArray formatSettingsText(const QSettings::SettingsMap& values) {
  // Grouped first: the map's order can interleave a section with its sub-sections.
  QString leadingComments;
  QMap<QString, QList<std::pair<QString, QString>>> sections;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) {  // every value lives in a section; comments may come before the first
      if (isComments(it.key())) leadingComments = it.value().toString() + QLatin1Char('\n');
      continue;
    }
    auto& entries = sections[it.key().left(slash)];
    const QString name = it.key().mid(slash + 1);
    if (name != kSectionMarker) entries.append({name, it.value().toString()});
  }
  QString text = leadingComments;
  for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
    if (!text.isEmpty()) text.append(QLatin1Char('\n'));
    QString header = it.key();
    header.replace(QLatin1Char('/'), QLatin1Char('\\'));
    text.append(QLatin1Char('[') + header + QLatin1String("]\n"));
    for (const auto& [name, value] : it.value())
      if (isComments(name)) text.append(value + QLatin1Char('\n'));
    for (const auto& [name, value] : it.value())
      if (!isComments(name)) text.append(name + QLatin1Char('=') + escapeValue(value) + QLatin1Char('\n'));
  }
  return text.toUtf8();
}

bool readSettingsDevice(QIODevice& device, QSettings::SettingsMap& values) {
  // The file QSettings opened is parsed once while it stays the same.
  if (auto* file = qobject_cast<QFileDevice*>(&device); file && file->handle() >= 0 && !file->fileName().isEmpty()) {
    const std::shared_ptr<const ParsedSettingsFile> parsed = readParsedSettingsFile(file->handle(), file->fileName());
    values = parsed->parsed.values;
    // A file that became one not to replace after the store looked at it:
    // QSettings is told it could not be read, and the store makes no change.
    return !parsed->untouchable();
  }
  QByteArray text = device.read(kMaxSettingsFileBytes + 1);
  const bool cut = text.size() > kMaxSettingsFileBytes;
  if (cut) text.truncate(kMaxSettingsFileBytes);
  values = parseSettingsText(text, cut).values;
  return true;
}

bool writeSettingsDevice(QIODevice& device, const QSettings::SettingsMap& values) {
  // The same at the last moment: the new file is not put in its place.
  if (auto* file = qobject_cast<QFileDevice*>(&device);
      file && !file->fileName().isEmpty() && readParsedSettingsFile(file->fileName())->untouchable())
    return false;
  const QByteArray text = formatSettingsText(values);
  return device.write(text) == text.size();
}

}  // namespace gw::settings
