#pragma once
// A Qt device as a byte source for the readers written without Qt.

#include <QIODevice>
#include <limits>

#include "imaging/headers/TiffDirectory.h"

namespace gw::imaging {

// The device must outlive the source; its position is left unspecified.
inline ByteSource byteSourceOf(QIODevice& device) {
  return [&device](std::uint64_t offset, std::uint8_t* into, std::size_t length) -> std::size_t {
    if (offset > std::uint64_t(std::numeric_limits<qint64>::max()) || !device.seek(qint64(offset))) return 0;
    const qint64 got = device.read(reinterpret_cast<char*>(into), qint64(length));
    return got > 0 ? std::size_t(got) : 0;
  };
}

}  // namespace gw::imaging
