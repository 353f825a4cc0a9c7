#pragma once
// The one way to decode a file from outside: every picture the program
// opens (the viewer, the editor, the conversion, printing, the script
// options) is decoded by the decoding helper (DecodeHelper.h), a helper
// process started by exec under the memory budget and a time limit. A
// decoder that aborts, crashes, hangs or runs out of memory costs that
// file, with a clear error, never the program; and the window goes on while
// it works.

#include <QObject>
#include <memory>
#include <optional>

#include "imaging/DecodeHelper.h"
#include "imaging/DecodeRequest.h"
#include "platform/HelperProcess.h"

namespace gw {
class HelperProcess;
}

namespace gw::imaging {

class DecodeAnswerReader;

// One decode at a time, told by a signal.
class PictureDecode : public QObject {
  Q_OBJECT
 public:
  explicit PictureDecode(QObject* parent = nullptr);
  ~PictureDecode() override;

  // Starts the decode (a decode still running is cancelled first).
  void start(const DecodeRequest& request);
  // Kills the helper at once; the decode ends as cancelled (32755).
  void cancel();
  bool busy() const { return busy_; }
  // The process id of the helper at work (for measurements); 0 when none.
  qint64 helperProcessId() const;
  // The answer, once finished.
  Outcome<DecodeResult> result() const;

 signals:
  void finished();

 private:
  void onFinished();

  std::unique_ptr<HelperProcess> helper_;
  std::unique_ptr<DecodeAnswerReader> reader_;
  bool busy_ = false;
  std::optional<Outcome<DecodeResult>> result_;
};

// Decodes and waits for the answer, letting the window's events run
// meanwhile (the modal flows that need the picture before going on, and
// the script options). Escape pressed meanwhile cancels the decode (32755).
// A contained run (platform/contained/ContainedRun.h) is itself the
// helper: answerer decodes there, under the decoding time limit.
Outcome<DecodeResult> decodeOutside(const DecodeRequest& request,
                                    const DecodeAnswerer& answerer = answerDecodeRequest);

// The picture of a file from outside, as the component loads it.
Outcome<DecodeResult> decodePictureOutside(const QString& path, int bits = 0);

}  // namespace gw::imaging
