/*
 * Turns the decoding helper's requests and answers into bytes and back. A request is encoded and
 * decoded in one piece, but encodeDecodeAnswer gives only the length and the header, after which
 * the sender has to write the pixels and the data itself. On the receiving side feed() moves
 * through the states of DecodeAnswerReader: parseHeader() allocates the picture, the mask and the
 * data, and the bytes that follow are copied straight into them. The stream carries no field
 * names, so each writer and its reader must keep the same fields, order, widths and stream
 * version.
 */
#include "imaging/DecodeProtocol.h"

#include <QDataStream>
#include <QIODevice>
#include <cstring>

#include "imaging/MemoryBudget.h"

namespace gw::imaging {

namespace {

// 1 MiB, the most that pending_ may gather for a header. The length field alone could announce
// nearly 4 GiB.
constexpr quint32 kMaxHeader = 1u << 20;

QDataStream& operator<<(QDataStream& out, const ImageFileInfo& info) {
  return out << qint32(info.width) << qint32(info.height) << qint32(info.bitsPerPixel) << info.sizeBytes << info.format;
}

QDataStream& operator>>(QDataStream& in, ImageFileInfo& info) {
  qint32 width = 0, height = 0, bits = 0;
  in >> width >> height >> bits >> info.sizeBytes >> info.format;
  info.width = width;
  info.height = height;
  info.bitsPerPixel = bits;
  return in;
}

void putFailure(QDataStream& out, const Failure& failure) { out << qint32(failure.number) << failure.text; }

Failure takeFailure(QDataStream& in) {
  qint32 number = 0;
  QString text;
  in >> number >> text;
  return Failure::of(number, text);
}

// A null picture goes out as Format_Invalid, which the reader takes as no picture. The bytes per
// line are sent because the pixels follow as raw memory, row padding included.
void putPictureHeader(QDataStream& out, const QImage& picture) {
  out << qint32(picture.isNull() ? QImage::Format_Invalid : picture.format()) << qint32(picture.width())
      << qint32(picture.height()) << qint64(picture.bytesPerLine()) << picture.colorTable();
}

// A null picture with ok true means that none was sent; ok false means that the header is bad. The
// limit is divided by the height, rather than the line size multiplied by it, so that the check
// itself cannot overflow.
QImage takePictureHeader(QDataStream& in, bool& ok) {
  qint32 format = 0, width = 0, height = 0;
  qint64 bytesPerLine = 0;
  QList<QRgb> colours;
  in >> format >> width >> height >> bytesPerLine >> colours;
  ok = in.status() == QDataStream::Ok;
  if (!ok || format == QImage::Format_Invalid) return {};
  // A picture beyond the memory budget is never allocated, whatever the
  // helper claims.
  ok = format > QImage::Format_Invalid && format < QImage::NImageFormats && width > 0 && height > 0 &&
       bytesPerLine > 0 && bytesPerLine <= kMemoryBudgetBytes / height;
  if (!ok) return {};
  QImage picture(width, height, QImage::Format(format));
  // The payload is copied as one block, so both sides must pad their rows alike. A 10 pixel wide
  // RGB888 picture has 30 bytes of pixels but 32 per line here; a sender's picture with lines of
  // 30 is refused, as its rows would land shifted.
  ok = !picture.isNull() && picture.bytesPerLine() == bytesPerLine;
  if (!ok) return {};
  picture.setColorTable(colours);
  return picture;
}

}  // namespace

QByteArray encodeDecodeRequest(const DecodeRequest& request) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_4);
  out << qint32(request.kind) << request.path << qint32(request.bits) << qint32(request.reader) << request.withFileInfo
      << request.renderSize << request.scalableSize << qint32(request.index) << qint32(request.icons);
  return bytes;
}

std::optional<DecodeRequest> decodeDecodeRequest(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_4);
  qint32 kind = 0, bits = 0, reader = 0, index = 0, icons = 0;
  DecodeRequest request;
  in >> kind >> request.path >> bits >> reader >> request.withFileInfo >> request.renderSize >> request.scalableSize >>
      index >> icons;
  // The numbers are checked before the casts below, so a kind or reader outside its enum gives
  // nullopt. A new last kind or reader has to be named here, or requests for it are refused.
  if (in.status() != QDataStream::Ok || kind < 0 || kind > qint32(DecodeKind::Estimate) || reader < 0 ||
      reader > qint32(PictureReader::ToolkitFirstFrame))
    return std::nullopt;
  request.kind = DecodeKind(kind);
  request.bits = bits;
  request.reader = PictureReader(reader);
  request.index = index;
  request.icons = icons;
  return request;
}

QByteArray encodeDecodeAnswer(const Outcome<DecodeResult>& answer) {
  QByteArray header;
  {
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << answer.ok();
    if (!answer.ok()) {
      putFailure(out, answer.failure());
    } else {
      const DecodeResult& result = answer.value();
      out << qint32(result.storedBits) << result.decodedSize << result.fileInfo.has_value();
      if (result.fileInfo) {
        out << result.fileInfo->ok();
        if (result.fileInfo->ok())
          out << result.fileInfo->value();
        else
          putFailure(out, result.fileInfo->failure());
      }
      out << result.estimate.width << result.estimate.height << result.estimate.bytes << qint32(result.count);
      // Picture, mask, data: the payload must follow in this same order, which payloadTarget()
      // relies on.
      putPictureHeader(out, result.picture);
      putPictureHeader(out, result.mask);
      out << qint64(result.data.size());
    }
  }
  const quint32 size = quint32(header.size());
  // Highest byte first: a header of 300 bytes (0x012C) gets the length 00 00 01 2C.
  const char length[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
  return QByteArray(length, 4) + header;
}

// Accepts pieces cut at any point. True means only that nothing is wrong so far, so the caller
// asks complete() for the end; after a false every further call is false too.
bool DecodeAnswerReader::feed(const QByteArray& bytes) {
  if (state_ == State::Malformed) return false;
  if (state_ == State::Complete) {
    // Even one byte after the end spoils an answer that was complete, and take() then gives a
    // failure.
    if (!bytes.isEmpty()) state_ = State::Malformed;
    return state_ != State::Malformed;
  }
  qsizetype at = 0;
  while (at < bytes.size() || state_ == State::Header) {
    if (state_ == State::Length || state_ == State::Header) {
      // What is still missing of the length or header. With 1 length byte pending and 10 new ones,
      // 3 are taken, and the other 7 go to the header on the next round.
      const qsizetype wanted = (state_ == State::Length ? 4 : qsizetype(headerSize_)) - pending_.size();
      const qsizetype taken = qMin(wanted, bytes.size() - at);
      pending_.append(bytes.constData() + at, taken);
      at += taken;
      if (taken < wanted) return true;
      if (state_ == State::Length) {
        // Read as unsigned, since a plain char of 0x80 or more could be negative and spoil the
        // bytes above it.
        const auto* b = reinterpret_cast<const uchar*>(pending_.constData());
        headerSize_ = quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
        pending_.clear();
        // Even a failure's header has its success flag, so a length of 0 cannot be right.
        if (headerSize_ == 0 || headerSize_ > kMaxHeader) {
          state_ = State::Malformed;
          return false;
        }
        state_ = State::Header;
        continue;
      }
      if (!parseHeader()) {
        state_ = State::Malformed;
        return false;
      }
      continue;
    }
    if (state_ == State::Payload) {
      const auto [target, total] = payloadTarget();
      // Never beyond the part in hand: one piece may end the picture and begin the mask, which the
      // next round then fills.
      const qsizetype taken = qMin(total - payloadDone_, bytes.size() - at);
      std::memcpy(target + payloadDone_, bytes.constData() + at, size_t(taken));
      payloadDone_ += taken;
      at += taken;
      if (payloadDone_ == total) nextPayload();
      continue;
    }
    // Complete with bytes left over: not an answer.
    state_ = State::Malformed;
    return false;
  }
  return true;
}

// Expects the whole header in pending_. On true it has moved state_ on: to Complete for a failure,
// which has no payload, else to Payload, or to Complete if there are no bytes to come.
bool DecodeAnswerReader::parseHeader() {
  QDataStream in(pending_);
  in.setVersion(QDataStream::Qt_6_4);
  bool ok = false;
  in >> ok;
  if (in.status() != QDataStream::Ok) return false;
  if (!ok) {
    const Failure failure = takeFailure(in);
    if (in.status() != QDataStream::Ok) return false;
    answer_ = Outcome<DecodeResult>(failure);
    state_ = State::Complete;
    return true;
  }
  DecodeResult result;
  qint32 storedBits = 0;
  bool hasInfo = false;
  in >> storedBits >> result.decodedSize >> hasInfo;
  result.storedBits = storedBits;
  if (hasInfo) {
    bool infoOk = false;
    in >> infoOk;
    if (infoOk) {
      ImageFileInfo info;
      in >> info;
      result.fileInfo = Outcome<ImageFileInfo>(info);
    } else {
      result.fileInfo = Outcome<ImageFileInfo>(takeFailure(in));
    }
  }
  qint32 count = 0;
  in >> result.estimate.width >> result.estimate.height >> result.estimate.bytes >> count;
  result.count = count;
  bool pictureOk = false;
  result.picture = takePictureHeader(in, pictureOk);
  if (!pictureOk) return false;
  bool maskOk = false;
  result.mask = takePictureHeader(in, maskOk);
  if (!maskOk) return false;
  qint64 dataSize = 0;
  in >> dataSize;
  // A stream keeps its first error, so this one check also covers the fields read above. Bytes
  // left over mean that the two sides disagree on the fields.
  if (in.status() != QDataStream::Ok || !in.atEnd() || dataSize < 0) return false;
  // All together within the budget, as a picture alone is.
  if (qint64(result.picture.sizeInBytes()) + result.mask.sizeInBytes() + dataSize > kMemoryBudgetBytes) return false;
  // Sized before any payload arrives, because feed() copies into it without growing it.
  result.data.resize(qsizetype(dataSize));
  pending_.clear();
  answer_ = Outcome<DecodeResult>(std::move(result));
  // nextPayload() steps forward first, so -1 makes it begin with the picture. The answer and the
  // state must be set before the call: it looks into answer_ and may change Payload to Complete.
  payloadPart_ = -1;
  state_ = State::Payload;
  nextPayload();
  return true;
}

// Only valid while answer_ holds a success. A null mask has size 0, so nextPayload() skips it and
// its pointer is never written to.
std::pair<char*, qsizetype> DecodeAnswerReader::payloadTarget() {
  DecodeResult& result = answer_->value();
  switch (payloadPart_) {
    case 0: return {reinterpret_cast<char*>(result.picture.bits()), result.picture.sizeInBytes()};
    case 1: return {reinterpret_cast<char*>(result.mask.bits()), result.mask.sizeInBytes()};
    default: return {result.data.data(), result.data.size()};
  }
}

void DecodeAnswerReader::nextPayload() {
  payloadDone_ = 0;
  // Parts of no bytes (no mask, no data) are passed over.
  for (++payloadPart_; payloadPart_ < kPayloadParts; ++payloadPart_)
    if (payloadTarget().second > 0) return;
  state_ = State::Complete;
}

// Gives the answer away once: a second call returns the failure, although complete() is still
// true.
Outcome<DecodeResult> DecodeAnswerReader::take() {
  if (state_ != State::Complete || !answer_)
    return Failure::of(err::NotAnImage, QStringLiteral("The file's reader gave no picture."));
  Outcome<DecodeResult> answer = std::move(*answer_);
  answer_.reset();
  return answer;
}

}  // namespace gw::imaging
