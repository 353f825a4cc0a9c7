// The PE32 / PE32+ / NE icon resource reader on arbitrary bytes, with the
// icon groups written out whole.

#include "FuzzSupport.h"
#include "icons/ProgramIcons.h"

namespace {

quint32 le(const QByteArray& b, qsizetype at, int bytes) {
  quint32 value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | quint8(b.at(at + i));
  return value;
}

bool directoryFits(const QByteArray& file) {
  if (file.size() < 6 || le(file, 2, 2) != 1) return false;
  const qsizetype count = le(file, 4, 2);
  if (count == 0 || file.size() < 6 + 16 * count) return false;
  for (qsizetype i = 0; i < count; ++i) {
    const qint64 size = le(file, 6 + 16 * i + 8, 4);
    const qint64 offset = le(file, 6 + 16 * i + 12, 4);
    if (size <= 0 || offset < 6 + 16 * count || offset + size > file.size()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gw::Outcome<gw::ProgramIcons> icons = gw::ProgramIcons::fromData(gw::fuzz::bytesOf(data, size));
  if (!icons) return 0;
  gw::fuzz::require(icons->count() >= 0);
  for (int i = 0; i < std::min(icons->count(), 16); ++i) {
    const gw::Outcome<gw::IconImage> icon = icons->icon(i);
    if (icon) gw::fuzz::require(icon->color.size() == QSize(32, 32));
    // A whole group written out is an icon directory whose entries all lie
    // inside the file (the images themselves are as stored, good or bad).
    const gw::Outcome<QByteArray> group = icons->iconGroupFile(i);
    if (group) gw::fuzz::require(directoryFits(*group));
  }
  (void)icons->icon(icons->count());
  return 0;
}
