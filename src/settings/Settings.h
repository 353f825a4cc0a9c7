#pragma once
// The two settings routines every window uses, over clsRegistryAgent, and
// typed helpers for the catalogue's encodings.

#include <QString>
#include <QVariant>

#include "settings/SettingsCatalogue.h"

namespace gw {

// Empty text when the value is absent or cannot be read.
QString ReadSetting(const QString& keyPath, const QString& valueName);
// Failures are silent.
void WriteSetting(const QString& keyPath, const QString& valueName, const QString& value);

namespace settings {

QString read(const Setting& setting);
void write(const Setting& setting, const QString& value);
void write(const Setting& setting, qint64 value);
void writeFlag(const Setting& setting, bool value);  // "-1" / "0"

// Lenient readings of the catalogue's encodings (leading number; empty or
// non-numeric text is 0).
double readNumber(const Setting& setting);
qint64 readInteger(const Setting& setting);
bool readFlag(const Setting& setting);
quint32 readColor(const Setting& setting);

}  // namespace settings
}  // namespace gw
