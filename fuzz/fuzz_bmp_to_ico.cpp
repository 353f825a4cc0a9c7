// The bitmap input of BMPtoICO: any bitmap it takes gives an icon of the
// exact size of its depth that the icon reader reads back.

#include "FuzzSupport.h"
#include "icons/BmpToIco.h"
#include "icons/IconFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gw::Outcome<QByteArray> icon = gw::iconFromBitmapBytes(gw::fuzz::bytesOf(data, size));
  if (!icon) return 0;
  gw::fuzz::require(icon->size() == 766 || icon->size() == 2238 || icon->size() == 3262);
  gw::fuzz::require(icon->right(128) == QByteArray(128, '\0'));
  gw::fuzz::require(gw::decodeIconFile(*icon).ok());
  return 0;
}
