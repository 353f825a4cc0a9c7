#include "settings/Settings.h"

#include "settings/SettingValue.h"
#include "settings/clsRegistryAgent.h"

namespace gw {

// Each call works with a fresh agent; its Status is not examined, so a
// failed read is the empty text and a failed write is lost silently.
QString ReadSetting(const QString& keyPath, const QString& valueName) {
  clsRegistryAgent agent;
  agent.setRegistryKey(keyPath);
  agent.setSubKey(valueName);
  agent.GetValue();
  return agent.KeyValue();
}

void WriteSetting(const QString& keyPath, const QString& valueName, const QString& value) {
  clsRegistryAgent agent;
  agent.setRegistryKey(keyPath);
  agent.setSubKey(valueName);
  agent.setKeyValue(value);
  agent.SetValue();
}

namespace settings {

QString read(const Setting& setting) { return ReadSetting(setting.section, setting.name); }
void write(const Setting& setting, const QString& value) { WriteSetting(setting.section, setting.name, value); }
void write(const Setting& setting, qint64 value) { write(setting, QString::number(value)); }
void writeFlag(const Setting& setting, bool value) {
  write(setting, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

double readNumber(const Setting& setting) { return leadingNumber(read(setting)); }
qint64 readInteger(const Setting& setting) { return leadingInteger(read(setting)); }
bool readFlag(const Setting& setting) { return asFlag(read(setting)); }
quint32 readColor(const Setting& setting) { return asColor(read(setting)); }

}  // namespace settings
}  // namespace gw
