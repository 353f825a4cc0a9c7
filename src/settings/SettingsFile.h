#pragma once
// The settings file format: INI-like text in UTF-8.
//
//   [Album]
//   Left=1200
//   [Editing Grid]
//   GridOn=-1
//
// A section header holds the section's path below the settings root, its
// levels joined by '\'. In the map handed to QSettings a section's levels
// are joined by '/', and every section carries the marker value
// kSectionMarker so that an empty section survives a round trip. Names are
// written as given (the store escapes the characters that would break a
// line); values escape '\', line breaks and NUL with a backslash.
//
// Comment lines (';' or '#') are kept through changes, at the start of
// their section. Reading is lenient: lines that cannot be understood (a NUL, bytes that
// are not UTF-8, a line over kMaxSettingsLineBytes) are dropped and every
// other line is kept; an unterminated "[section" header still opens its
// section. A name met twice without regard to case keeps its first
// spelling and its last value.

#include <QByteArray>
#include <QSettings>

namespace gw::settings {

// The name QSettings sees for "this section exists". No stored name can be
// spelled like this: the store escapes every '%' of a name.
inline constexpr QLatin1String kSectionMarker{"%"};
// The name QSettings sees for the comment lines of a section (and, without
// a section, for those before the first header), one value holding them in
// the order of the file, one a line: a change to the file keeps them, each
// section's at its start.
inline constexpr QLatin1String kCommentsName{"%;"};

// Anything larger is not a settings file of ours: only its start is read.
inline constexpr qint64 kMaxSettingsFileBytes = 4 * 1024 * 1024;
// A longer line is not one of ours.
inline constexpr qsizetype kMaxSettingsLineBytes = 64 * 1024;

struct ParsedSettings {
  QSettings::SettingsMap values;
  bool damaged = false;        // some of the text could not be understood
  bool settingsFound = false;  // a section header or a value was understood
};

// cut: text is the start of a longer file, so its last line is incomplete.
ParsedSettings parseSettingsText(const QByteArray& text, bool cut = false);
QByteArray formatSettingsText(const QSettings::SettingsMap& values);

// The read and write functions of the registered QSettings format.
bool readSettingsDevice(QIODevice& device, QSettings::SettingsMap& values);
bool writeSettingsDevice(QIODevice& device, const QSettings::SettingsMap& values);

}  // namespace gw::settings
