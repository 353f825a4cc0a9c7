// The icon file reader on arbitrary bytes: the directory, every entry, the
// chosen entry scaled to 32 x 32, and the display forms.

#include "FuzzSupport.h"
#include "icons/IconFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = gw::fuzz::bytesOf(data, size);
  const gw::Outcome<QList<gw::IconEntryInfo>> entries = gw::readIconDirectory(bytes);
  if (entries) {
    for (int i = 0; i < std::min<qsizetype>(entries->size(), 8); ++i) {
      const gw::Outcome<gw::IconImage> entry = gw::decodeIconEntry(bytes, i);
      if (entry) gw::fuzz::require(entry->mask.size() == entry->color.size());
    }
  }
  const gw::Outcome<gw::IconImage> icon = gw::decodeIconFile(bytes);
  if (icon) {
    gw::fuzz::require(icon->color.size() == QSize(32, 32) && icon->mask.size() == QSize(32, 32));
    (void)gw::iconToArgb(*icon);
    (void)gw::drawIconOn(*icon, QColor(255, 255, 255));
  }
  (void)gw::decodeIconDib(bytes);
  return 0;
}
