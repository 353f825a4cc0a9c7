#pragma once
// The messages between the album and its thumbnail helper processes.
// Requests are text lines: "<id> <kind> <icon index> <path in base64>".
// Responses are frames: "GWTH", the payload length (32-bit big-endian) and
// the payload (id, failure, information line, file size, picture as ARGB32
// pixels of at most 64 x 64).

#include <QByteArray>
#include <optional>

#include "album/ThumbnailJob.h"

namespace gw::helperprotocol {

struct Request {
  quint64 id = 0;
  ThumbnailJob job;
};
struct Response {
  quint64 id = 0;
  ThumbnailResult result;
};

QByteArray encodeRequest(quint64 id, const ThumbnailJob& job);
std::optional<Request> decodeRequest(const QByteArray& line);

QByteArray encodeResponse(quint64 id, const ThumbnailResult& result);

enum class Parse { Incomplete, Complete, Malformed };
// Takes one whole response off the front of the buffer.
Parse takeResponse(QByteArray& buffer, Response& response);

inline constexpr int kMaxPictureSide = 64;

}  // namespace gw::helperprotocol
