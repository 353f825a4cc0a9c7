#include "imaging/GzipInflate.h"

#include <zlib.h>

namespace gw::imaging {

std::optional<QByteArray> inflateGzip(const QByteArray& data, qint64 limitBytes) {
  z_stream stream{};
  // 16 + window bits: a gzip header and trailer, not a bare zlib stream.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  stream.avail_in = uInt(data.size());
  QByteArray out;
  constexpr qsizetype kChunk = 64 * 1024;
  int result = Z_OK;
  while (result == Z_OK) {
    if (out.size() + kChunk > limitBytes) {
      result = Z_MEM_ERROR;
      break;
    }
    const qsizetype had = out.size();
    out.resize(had + kChunk);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + had);
    stream.avail_out = uInt(kChunk);
    result = inflate(&stream, Z_NO_FLUSH);
    out.resize(had + (kChunk - qsizetype(stream.avail_out)));
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // the input ended before the stream did
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace gw::imaging
