#pragma once
// The result codes of the settings store, as clsRegistryAgent reports them
// in its Status: 0 for success, the two codes of missing arguments, and the
// registry's own error numbers for the failures a settings file can have.

#include <QtGlobal>

namespace gw::settings::registry {

inline constexpr qint32 Success = 0;
inline constexpr qint32 NotFound = 2;    // no such value or sub-key
inline constexpr qint32 Corrupt = 1009;  // the file is not a settings file (too large)
inline constexpr qint32 KeyInvalid = 1010;
inline constexpr qint32 CannotOpen = 1011;  // the file exists but cannot be read
inline constexpr qint32 CannotRead = 1012;
inline constexpr qint32 CannotWrite = 1013;     // the change could not be put on disk
inline constexpr qint32 NoRegistryKey = -1002;  // RegistryKey was empty
inline constexpr qint32 NoSubKey = -1003;       // SubKey was empty

}  // namespace gw::settings::registry
