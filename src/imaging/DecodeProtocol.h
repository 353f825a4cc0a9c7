#pragma once
// The messages between the program and its decoding helper. A request is
// a QDataStream of the DecodeRequest. An answer is the length of its
// header (32 bits, big-endian), the header (success or the failure, the
// result's fields, the picture's and the mask's format and size, the
// data's length) and then the picture's pixels and the mask's as they are
// in memory, then the data: QImage's own stream form would compress them
// as PNG, which costs seconds on large pictures. The reader of an
// answer takes it as it arrives and writes the pixels straight into the
// picture, so a large picture is held once.

#include <QByteArray>
#include <optional>
#include <utility>

#include "imaging/DecodeRequest.h"

namespace gw::imaging {

QByteArray encodeDecodeRequest(const DecodeRequest& request);
std::optional<DecodeRequest> decodeDecodeRequest(const QByteArray& bytes);

// The answer's header; the picture's pixels, the mask's and the data follow it.
QByteArray encodeDecodeAnswer(const Outcome<DecodeResult>& answer);

class DecodeAnswerReader {
 public:
  // Takes the next bytes of the answer; false once they cannot be one.
  bool feed(const QByteArray& bytes);
  bool complete() const { return state_ == State::Complete; }
  // The answer once complete.
  Outcome<DecodeResult> take();

 private:
  enum class State { Length, Header, Payload, Complete, Malformed };
  // The picture's pixels, the mask's, the data.
  static constexpr int kPayloadParts = 3;
  bool parseHeader();
  // Where the part in hand arrives, and its size.
  std::pair<char*, qsizetype> payloadTarget();
  // On to the next part that has bytes, or complete.
  void nextPayload();

  State state_ = State::Length;
  QByteArray pending_;
  quint32 headerSize_ = 0;
  qsizetype payloadDone_ = 0;
  int payloadPart_ = 0;
  std::optional<Outcome<DecodeResult>> answer_;
};

}  // namespace gw::imaging
