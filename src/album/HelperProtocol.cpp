/*
 * Turns jobs and results into bytes and back for the album's helper processes. A request is
 * decoded from one whole line, while takeResponse works on a growing buffer and may be called
 * again as more bytes arrive. The two response functions must write and read the same fields in
 * the same order with the same stream version.
 */
#include "album/HelperProtocol.h"

#include <QDataStream>
#include <QIODevice>
#include <cstring>

namespace gw::helperprotocol {
namespace {

constexpr char kMagic[] = "GWTH";
// Four bytes of kMagic and four of payload length.
constexpr int kHeaderSize = 8;
// Far above what the largest picture needs, 64 x 64 x 4 = 16384 bytes; a greater length is taken
// as a broken stream.
constexpr quint32 kMaxPayload = 1u << 20;

}  // namespace

// Base64 has no spaces or line breaks, so a path that contains them still fills exactly one field.
QByteArray encodeRequest(quint64 id, const ThumbnailJob& job) {
  return QByteArray::number(id) + ' ' + QByteArray::number(int(job.kind)) + ' ' + QByteArray::number(job.iconIndex) +
         ' ' + job.path.toUtf8().toBase64() + '\n';
}

std::optional<Request> decodeRequest(const QByteArray& line) {
  const QList<QByteArray> fields = line.trimmed().split(' ');
  if (fields.size() != 4) return std::nullopt;
  bool idOk = false, kindOk = false, indexOk = false;
  Request request;
  request.id = fields[0].toULongLong(&idOk);
  const int kind = fields[1].toInt(&kindOk);
  request.job.iconIndex = fields[2].toInt(&indexOk);
  // The range is tested before the cast, so no number outside 0 to Skip becomes a kind.
  if (!idOk || !kindOk || !indexOk || kind < 0 || kind > int(ThumbnailJobKind::Skip)) return std::nullopt;
  request.job.kind = ThumbnailJobKind(kind);
  const auto path = QByteArray::fromBase64Encoding(fields[3], QByteArray::AbortOnBase64DecodingErrors);
  if (!path) return std::nullopt;
  request.job.path = QString::fromUtf8(*path);
  return request;
}

QByteArray encodeResponse(quint64 id, const ThumbnailResult& result) {
  QByteArray payload;
  {
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    // Number 0 stands for no failure; takeResponse sets a failure only for other numbers.
    out << id << qint32(result.failure ? result.failure->number : 0)
        << (result.failure ? result.failure->text : QString()) << result.infoLine << result.fileSize;
    QImage picture = result.picture;
    // Larger pictures shrink in proportion, 128 x 32 to 64 x 16; smaller ones keep their size.
    if (picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide)
      picture = picture.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels;
    // Copied row by row at 4 bytes a pixel, without any padding, which is the exact size
    // takeResponse checks. An empty picture adds no bytes.
    for (int y = 0; y < picture.height(); ++y)
      pixels.append(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.width() * 4);
    out << qint32(picture.width()) << qint32(picture.height()) << pixels;
  }
  QByteArray frame(kMagic, 4);
  QDataStream header(&frame, QIODevice::Append);
  header << quint32(payload.size());
  return frame + payload;
}

Parse takeResponse(QByteArray& buffer, Response& response) {
  if (buffer.size() < kHeaderSize) {
    // A short buffer may still grow into a frame if it begins like one: "GW" is Incomplete, "GX"
    // is Malformed.
    return buffer.isEmpty() || QByteArray(kMagic, 4).startsWith(buffer.left(4)) ? Parse::Incomplete : Parse::Malformed;
  }
  if (!buffer.startsWith(kMagic)) return Parse::Malformed;
  QDataStream header(buffer.mid(4, 4));
  quint32 length = 0;
  header >> length;
  if (length > kMaxPayload) return Parse::Malformed;
  // The buffer is left untouched here, so the caller can append bytes and try again.
  if (buffer.size() < kHeaderSize + qsizetype(length)) return Parse::Incomplete;

  QDataStream in(buffer.mid(kHeaderSize, length));
  in.setVersion(QDataStream::Qt_6_4);
  qint32 number = 0, width = 0, height = 0;
  QString text;
  QByteArray pixels;
  ThumbnailResult result;
  in >> response.id >> number >> text >> result.infoLine >> result.fileSize >> width >> height >> pixels;
  // The frame leaves the buffer before its content is checked, so a bad payload is consumed as
  // well; a wrong start or length leaves the buffer as it was.
  buffer.remove(0, kHeaderSize + length);
  // The pixel count must fit the size exactly, or the row copies below would read past the end.
  if (in.status() != QDataStream::Ok || width < 0 || height < 0 || width > kMaxPictureSide ||
      height > kMaxPictureSide || pixels.size() != qsizetype(width) * height * 4)
    return Parse::Malformed;
  if (number != 0) result.failure = Failure::of(number, text);
  if (width > 0 && height > 0) {
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
      memcpy(picture.scanLine(y), pixels.constData() + qsizetype(y) * width * 4, width * 4);
    result.picture = picture;
  }
  response.result = std::move(result);
  return Parse::Complete;
}

}  // namespace gw::helperprotocol
