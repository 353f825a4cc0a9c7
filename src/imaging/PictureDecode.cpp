/*
 * Has a separate process decode a picture and turns however that process ends into one stored
 * result. start launches the helper and passes its output to the answer reader as it arrives;
 * onFinished judges the end, stores result_ and emits finished. decodeOutside wraps this in a
 * local event loop for callers that must wait, or decodes in place when it already runs contained.
 */
#include "imaging/PictureDecode.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>

#include "imaging/DecodeProtocol.h"
#include "platform/HelperExecutable.h"
#include "platform/HelperProcess.h"
#include "platform/contained/ContainedRun.h"

namespace gw::imaging {

namespace {

Failure unreadable(const QString& why) {
  return Failure::of(err::InvalidFileFormat, QStringLiteral("The file could not be read: %1").arg(why));
}

// Cancels the decode when Escape is pressed while it waits.
class EscapeCancels : public QObject {
 public:
  explicit EscapeCancels(PictureDecode& decode) : decode_(decode) {
    // Installed on the application, the filter sees a key press whichever window has the focus.
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~EscapeCancels() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      decode_.cancel();
      // Swallows the key, so that the same Escape does not also close a dialog.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  PictureDecode& decode_;
};

}  // namespace

PictureDecode::PictureDecode(QObject* parent) : QObject(parent) {}

// Defined here because the header only declares DecodeAnswerReader, and unique_ptr needs the whole
// type to delete it.
PictureDecode::~PictureDecode() = default;

void PictureDecode::start(const DecodeRequest& request) {
  cancel();
  // Until this decode ends, result() answers Cancelled and not the previous picture.
  result_.reset();
  const std::optional<QString> program = helperExecutable();
  if (!program) {
    result_ = Outcome<DecodeResult>(unreadable(QStringLiteral("the program's decoding helper is not available.")));
    // Here finished is emitted before start returns, with busy() still false; a caller about to
    // wait must check busy() first.
    emit finished();
    return;
  }
  busy_ = true;
  reader_ = std::make_unique<DecodeAnswerReader>();
  helper_ = std::make_unique<HelperProcess>();
  connect(helper_.get(), &HelperProcess::outputReady, this, [this] {
    // Once the reader rejects the output, the rest is of no use, so the helper is stopped early.
    if (helper_ && reader_ && !reader_->feed(helper_->takeOutput())) helper_->cancel();
  });
  // What the decoders print (warnings) is not kept.
  connect(helper_.get(), &HelperProcess::errorOutputReady, this, [this] {
    if (helper_) helper_->takeErrorOutput();
  });
  connect(helper_.get(), &HelperProcess::finished, this, &PictureDecode::onFinished);
  helper_->start(*program, {kDecodeHelperArgument}, encodeDecodeRequest(request), decodingLimits(),
                 environmentOf(kDecodingEnvironment));
}

void PictureDecode::onFinished() {
  // reader_ and helper_ are empty after a decode has ended, so a late signal must not get past
  // this line.
  if (!busy_) return;
  busy_ = false;
  // Takes what is still buffered before the answer is judged complete.
  const bool fed = reader_->feed(helper_->takeOutput());
  const std::optional<Failure> failure = helper_->failure();
  // A missing exit code counts as -1 and so falls into the failure branch below. The helper's own
  // failure is tested first because it says more than an exit code.
  const int code = helper_->exitCode().value_or(-1);
  if (failure)
    result_ = Outcome<DecodeResult>(*failure);
  else if (code == kHelperOutOfMemoryExit)
    result_ = Outcome<DecodeResult>(Failure::of(err::OutOfMemory, QString::fromStdString(neededTooMuchMemoryText())));
  else if (code != 0 || !fed || !reader_->complete())
    result_ = Outcome<DecodeResult>(unreadable(QStringLiteral("its reader failed.")));
  else
    result_ = reader_->take();
  // The helper is freed once its signal has returned.
  helper_.release()->deleteLater();
  reader_.reset();
  // Emitted last, when the state is already reset, so a slot may read the result or start the next
  // decode.
  emit finished();
}

void PictureDecode::cancel() {
  // busy_ stays set here; it is onFinished that clears it and stores the outcome.
  if (busy_ && helper_) helper_->cancel();
}

qint64 PictureDecode::helperProcessId() const { return busy_ && helper_ ? helper_->processId() : 0; }

Outcome<DecodeResult> PictureDecode::result() const {
  if (!result_) return Failure::of(err::Cancelled);
  return *result_;
}

Outcome<DecodeResult> decodeOutside(const DecodeRequest& request, const DecodeAnswerer& answerer) {
  if (runningContained()) {
    // Named so that it lives until answerer has returned.
    const DecodeTimeLimit limit;
    return answerer(request);
  }
  PictureDecode decode;
  QEventLoop loop;
  QObject::connect(&decode, &PictureDecode::finished, &loop, &QEventLoop::quit);
  decode.start(request);
  // If start failed at once, finished has already been emitted, and a quit before exec is lost:
  // the loop would wait for ever.
  if (decode.busy()) {
    const EscapeCancels escape(decode);
    loop.exec();
  }
  return decode.result();
}

Outcome<DecodeResult> decodePictureOutside(const QString& path, int bits) {
  DecodeRequest request;
  request.path = path;
  request.bits = bits;
  return decodeOutside(request);
}

}  // namespace gw::imaging
