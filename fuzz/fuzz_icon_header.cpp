// The icon header reader on arbitrary bytes and sizes.

#include "FuzzSupport.h"
#include "icons/IconHeaderInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = gw::fuzz::bytesOf(data, size);
  const gw::Outcome<QString> line = gw::describeIconHeader(bytes, bytes.size());
  if (line) gw::fuzz::require(!line->isEmpty());
  // The same header read as the start of a much larger file.
  (void)gw::describeIconHeader(bytes.left(40), qint64(1) << 40);
  return 0;
}
