// The PE32 / PE32+ / NE icon resource reader on arbitrary bytes, with the
// icon groups written out whole.

#include "FuzzSupport.h"
#include "icons/IconFile.h"
#include "icons/ProgramIcons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gw::Outcome<gw::ProgramIcons> icons = gw::ProgramIcons::fromData(gw::fuzz::bytesOf(data, size));
  if (!icons) return 0;
  gw::fuzz::require(icons->count() >= 0);
  for (int i = 0; i < std::min(icons->count(), 16); ++i) {
    const gw::Outcome<gw::IconImage> icon = icons->icon(i);
    if (icon) gw::fuzz::require(icon->color.size() == QSize(32, 32));
    // A whole group written out is an icon directory this program reads.
    const gw::Outcome<QByteArray> group = icons->iconGroupFile(i);
    if (group) gw::fuzz::require(gw::readIconDirectory(*group).ok());
  }
  (void)icons->icon(icons->count());
  return 0;
}
