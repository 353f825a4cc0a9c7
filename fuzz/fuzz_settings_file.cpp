// The settings file parser on arbitrary bytes: whatever it keeps, written out
// and read again, gives the same values.

#include "FuzzSupport.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gw::settings;
  const ParsedSettings parsed = parseSettingsText(gw::fuzz::bytesOf(data, size));
  const ParsedSettings again = parseSettingsText(formatSettingsText(parsed.values));
  gw::fuzz::require(!again.damaged && again.values == parsed.values);
  return 0;
}
