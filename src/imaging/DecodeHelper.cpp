/*
 * Does the decoding work of a helper process that serves one request and ends. runDecodeHelper
 * reads the request from standard input, passes it to the answerer and writes back a header
 * followed by picture, mask and data. The default answerer handles pictures, file information and
 * estimates; for pictures it may try Qt's reader first and falls back to ImagingComponent.
 * Failures to decode travel inside the answer, while the exit code tells whether the exchange
 * itself worked.
 */
#include "imaging/DecodeHelper.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cerrno>
#include <new>

#include "imaging/DecodeProtocol.h"
#include "imaging/ImageFileReader.h"
#include "imaging/ImagingLimits.h"
#include "imaging/QtDecoder.h"
#include "platform/HelperProcess.h"
#include "platform/HelperThreadPool.h"

namespace gw::imaging {

namespace {

// Loops because a write to a pipe may take just part of the data. Pieces are capped at 1 MiB, an
// interrupting signal leads to a retry, and other errors or a write of 0 bytes end it with false.
bool writeAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 20)));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool writeData(int fd, const QByteArray& data) { return writeAll(fd, data.constData(), data.size()); }

// A null picture sends nothing and counts as success. Otherwise the whole buffer goes out,
// including the padding at the row ends, so the receiver needs the same bytes per line.
bool writePixels(int fd, const QImage& picture) {
  return picture.isNull() || writeAll(fd, reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
}

// Only a plain file is opened by Qt's reader: a named pipe would wait for
// a writer forever. Qt's SVG plugin, which follows references to other
// files, is never used: the component renders scalable pictures itself.
QImage toolkitFirstFrame(const QString& path) {
  if (!QFileInfo(path).isFile()) return {};
  const QByteArray format = qtReaderFormat(path);
  if (format.isEmpty()) return {};
  QImageReader reader(path, format);
  // Qt must use the format found above and not probe the content, which could bring in another
  // plugin.
  reader.setAutoDetectImageFormat(false);
  if (!reader.canRead() || isQtScalableReader(reader.format())) return {};
  return reader.read();
}

// A null picture from Qt's reader is no error here; it sends the request on to the component,
// whose failure is the one reported. storedBits is filled in on that path alone.
Outcome<DecodeResult> pictureOf(const DecodeRequest& request) {
  DecodeResult result;
  if (request.withFileInfo) result.fileInfo = ImagingComponent::fileInfo(request.path);
  QImage picture;
  if (request.reader == PictureReader::ToolkitFirstFrame) picture = toolkitFirstFrame(request.path);
  if (picture.isNull()) {
    ImagingComponent component;
    // Without a size of its own, a scalable picture is rendered for the size it will be shown at.
    const QSize scalable = request.scalableSize.isEmpty() ? request.renderSize : request.scalableSize;
    if (const Status loaded = component.load(request.path, request.bits, scalable); !loaded) return loaded.failure();
    picture = component.toImage();
    result.storedBits = component.storedBits();
  }
  // Taken before the scaling below, so the caller learns the size as decoded.
  result.decodedSize = picture.size();
  // Pictures are shrunk but not enlarged: 4000 x 3000 for a render size of 800 x 800 becomes 800 x
  // 600, while 300 x 200 stays as it is.
  if (request.renderSize.isValid() && !request.renderSize.isEmpty() &&
      (picture.width() > request.renderSize.width() || picture.height() > request.renderSize.height()))
    picture = picture.scaled(request.renderSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  result.picture = std::move(picture);
  return result;
}

}  // namespace

Outcome<DecodeResult> answerDecodeRequest(const DecodeRequest& request) {
  switch (request.kind) {
    case DecodeKind::Picture: return pictureOf(request);
    case DecodeKind::FileInfo: {
      DecodeResult result;
      result.fileInfo = ImagingComponent::fileInfo(request.path);
      return result;
    }
    case DecodeKind::Estimate: {
      const Outcome<DecodeEstimate> estimate = estimateDecode(request.path);
      if (!estimate) return estimate.failure();
      DecodeResult result;
      result.estimate = *estimate;
      return result;
    }
    // Answered by the icon reader (the answerer runDecodeHelper is given).
    case DecodeKind::Icon:
    case DecodeKind::LargestIcon:
    case DecodeKind::ProgramIcon:
    case DecodeKind::ProgramIconRun:
    case DecodeKind::ProgramIconCount:
    case DecodeKind::ProgramIconGroup: break;
  }
  // Icon kinds end up here, so a helper that should serve them must be given another answerer.
  return Failure::of(err::InvalidPropertyValue);
}

std::optional<int> runDecodeHelper(const QStringList& arguments, const DecodeAnswerer& answerer) {
  if (arguments.value(1) != kDecodeHelperArgument) return std::nullopt;
  keepOneSmallQtWorker();
  // The answer goes to a private copy of standard output; what any library
  // prints goes to standard error instead and cannot break the answer.
  const int answerFd = ::dup(STDOUT_FILENO);
  if (answerFd < 0) return 1;
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  QFile in;
  // readAll returns at end of input, so the requesting side must close its end of the pipe before
  // an answer can come.
  if (!in.open(stdin, QIODevice::ReadOnly)) return 1;
  const std::optional<DecodeRequest> request = decodeDecodeRequest(in.readAll());
  // Exit code 2 marks a request that could not be parsed; 1 stands for failed input or output.
  if (!request) return 2;
  (void)initialiseLimits();
  try {
    const Outcome<DecodeResult> answer = answerer(*request);
    const QByteArray header = encodeDecodeAnswer(answer);
    // The order is fixed: header, picture, mask, data. A failed answer consists of the header
    // alone.
    if (!writeAll(answerFd, header.constData(), header.size())) return 1;
    if (answer && !writePixels(answerFd, answer->picture)) return 1;
    if (answer && !writePixels(answerFd, answer->mask)) return 1;
    if (answer && !writeData(answerFd, answer->data)) return 1;
  } catch (const std::bad_alloc&) {
    // Running out of memory gets its own exit code, so the caller can tell it from other failures.
    return kHelperOutOfMemoryExit;
  }
  ::close(answerFd);
  // Zero means the answer was delivered, even when that answer is a failure.
  return 0;
}

}  // namespace gw::imaging
