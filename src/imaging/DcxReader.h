#pragma once
// Multi-page PCX (".dcx"): a directory of page offsets, each page a PCX
// file of its own. The first page is the picture.

#include <QByteArray>
#include <optional>

namespace gw::imaging {

// The bytes of the first page: from its offset to the second page's (or
// to the end of the file); nullopt when the directory points outside.
std::optional<QByteArray> firstDcxPage(const QByteArray& data);

}  // namespace gw::imaging
