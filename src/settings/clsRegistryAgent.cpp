/*
 * Runs single operations on a settings store from arguments set beforehand, and leaves the outcome
 * as a status code that can be turned into a message. Each operation clears the status, lets
 * haveArguments() check the key and, where needed, the sub-key, and only then calls the store,
 * whose own status replaces the cleared one. The arguments stay set between calls, so a caller
 * must renew whatever differs for the next operation.
 */
#include "settings/clsRegistryAgent.h"

#include "settings/RegistryStatus.h"

namespace gw {

using settings::RegistryRoot;
namespace registry = settings::registry;

// The key is tested before the sub-key, so with both empty the status is NoRegistryKey. On success
// the status is left alone, which is why the callers reset it first.
bool clsRegistryAgent::haveArguments(bool needSubKey) {
  if (registryKey_.isEmpty()) {
    status_ = registry::NoRegistryKey;
    return false;
  }
  if (needSubKey && subKey_.isEmpty()) {
    status_ = registry::NoSubKey;
    return false;
  }
  return true;
}

void clsRegistryAgent::CreateKey() {
  status_ = registry::Success;
  if (!haveArguments(false)) return;
  // This goes to ClassesRoot, while the other operations use LocalMachine: the same RegistryKey
  // names a different place here.
  status_ = store_.openSection(RegistryRoot::ClassesRoot, registryKey_);
}

void clsRegistryAgent::DeleteKey() {
  status_ = registry::Success;
  if (!haveArguments(true)) return;
  // subKey_ names a child section here; in DeleteValue(), GetValue() and SetValue() it names a
  // value.
  status_ = store_.removeSection(RegistryRoot::LocalMachine, registryKey_, subKey_);
}

void clsRegistryAgent::DeleteValue() {
  status_ = registry::Success;
  if (!haveArguments(true)) return;
  status_ = store_.removeValue(RegistryRoot::LocalMachine, registryKey_, subKey_);
}

void clsRegistryAgent::GetValue() {
  status_ = registry::Success;
  if (!haveArguments(true)) return;
  const settings::SettingsStore::Reading reading = store_.readValue(RegistryRoot::LocalMachine, registryKey_, subKey_);
  status_ = reading.status;
  // A section that cannot be opened leaves KeyValue as it was; a missing or
  // empty value reads as the empty text.
  if (reading.status == registry::Success || reading.status == registry::NotFound) keyValue_ = reading.text;
}

void clsRegistryAgent::SetValue() {
  status_ = registry::Success;
  if (!haveArguments(true)) return;
  // An empty keyValue_ is not refused: only the key and the sub-key are checked before writing.
  status_ = store_.writeValue(RegistryRoot::LocalMachine, registryKey_, subKey_, keyValue_);
}

QString clsRegistryAgent::GetErrorText() const { return errorText(status_); }

// Static, so a code can be looked up without an agent. The positive numbers are Windows system
// error codes for the registry; the two named constants are the codes haveArguments() sets.
// Success and NotFound have no case of their own, so an empty result does not by itself mean that
// the operation succeeded.
QString clsRegistryAgent::errorText(qint32 status) {
  switch (status) {
    case 1009: return QStringLiteral("The configuration registry database is corrupt.");
    case 1010: return QStringLiteral("The configuration registry key is invalid.");
    case 1011: return QStringLiteral("The configuration registry key could not be opened.");
    case 1012: return QStringLiteral("The configuration registry key could not be read.");
    case 1013: return QStringLiteral("The configuration registry key could not be written.");
    case 1014:
      return QStringLiteral(
          "One of the files in the Registry database had to be recovered "
          "by use of a log or alternate copy. The recovery was successful.");
    case 1015:
      return QStringLiteral(
          "The Registry is corrupt. The structure of one of the files that contains "
          "Registry data is corrupt, or the system's image of the file in memory "
          "is corrupt, or the file could not be recovered because the alternate "
          "copy or log was absent or corrupt.");
    case 1016:
      return QStringLiteral(
          "An I/O operation initiated by the Registry failed unrecoverably. "
          "The Registry could not read in, or write out, or flush, one of the files "
          "that contain the system's image of the Registry.");
    case 1017:
      return QStringLiteral(
          "The system has attempted to load or restore a file into the Registry, but the "
          "specified file is not in a Registry file format.");
    case 1018:
      return QStringLiteral("Illegal operation attempted on a Registry key which has been marked for deletion.");
    case 1019: return QStringLiteral("System could not allocate the required space in a Registry log.");
    case 1020:
      return QStringLiteral(
          "Cannot create a symbolic link in a Registry key that already "
          "has subkeys or values.");
    case 1021: return QStringLiteral("Cannot create a stable subkey under a volatile parent key.");
    case 1369:
      return QStringLiteral(
          "The transaction state of a Registry subtree is incompatible with the "
          "requested operation.");
    case registry::NoRegistryKey: return QStringLiteral("You have not provided a registry key.");
    case registry::NoSubKey: return QStringLiteral("You have not provided a sub key.");
    default: return QString();
  }
}

}  // namespace gw
