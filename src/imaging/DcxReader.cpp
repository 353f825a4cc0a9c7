#include "imaging/DcxReader.h"

#include "imaging/ByteOrder.h"

namespace gw::imaging {

std::optional<QByteArray> firstDcxPage(const QByteArray& data) {
  if (data.size() < 12) return std::nullopt;
  const qint64 start = le32(data, 4);
  const qint64 next = le32(data, 8);
  const qint64 end = next > start && next <= data.size() ? next : data.size();
  // The directory holds at least the first offset and its terminating 0.
  if (start < 12 || start >= end) return std::nullopt;
  return data.mid(start, end - start);
}

}  // namespace gw::imaging
