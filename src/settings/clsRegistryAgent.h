#pragma once
// One operation at a time on the settings tree: set RegistryKey (the full
// key path of a section), SubKey (a value name, or for DeleteKey a sub-key
// name) and, for SetValue, KeyValue; call the operation; read KeyValue and
// Status. Every operation first sets Status to 0; the codes are those of
// settings/RegistryStatus.h.

#include <QString>
#include <QtGlobal>

#include "settings/SettingsStore.h"

namespace gw {

class clsRegistryAgent {
 public:
  clsRegistryAgent() = default;  // the user's settings file
  explicit clsRegistryAgent(settings::SettingsStore store) : store_(std::move(store)) {}

  // Creates (or opens) RegistryKey under the classes root.
  void CreateKey();
  void DeleteKey();
  void DeleteValue();
  // The message for the current Status; empty for codes without one.
  QString GetErrorText() const;
  void GetValue();

  const QString& RegistryKey() const { return registryKey_; }
  void setRegistryKey(const QString& keyPath) { registryKey_ = keyPath; }
  const QString& KeyValue() const { return keyValue_; }
  void setKeyValue(const QString& value) { keyValue_ = value; }
  qint32 Status() const { return status_; }
  const QString& SubKey() const { return subKey_; }
  void setSubKey(const QString& name) { subKey_ = name; }

  void SetValue();

  // The message of any status code (GetErrorText's table).
  static QString errorText(qint32 status);

 private:
  // Sets Status to -1002 / -1003 and returns false when an argument is missing.
  bool haveArguments(bool needSubKey);

  settings::SettingsStore store_;
  QString registryKey_;
  QString subKey_;
  QString keyValue_;
  qint32 status_ = 0;
};

}  // namespace gw
