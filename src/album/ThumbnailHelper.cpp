#include "album/ThumbnailHelper.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "album/HelperProtocol.h"
#include "album/ThumbnailCache.h"
#include "album/ThumbnailMaker.h"
#include "imaging/ImagingLimits.h"
#include "platform/HelperThreadPool.h"
#include "platform/WindowlessApplication.h"

namespace gw {

int serveThumbnailRequests(const std::function<ThumbnailResult(const ThumbnailJob&)>& make) {
  keepOneSmallQtWorker();
  const int responses = ::dup(STDOUT_FILENO);
  if (responses < 0) return 1;
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  QFile in;
  QFile out;
  if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(responses, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
    return 1;
  // Hello: the album sends work only to a helper that has started up.
  const QByteArray hello = helperprotocol::encodeResponse(0, ThumbnailResult{});
  if (out.write(hello) != hello.size() || !out.flush()) return 3;
  while (true) {
    const QByteArray line = in.readLine(1 << 16);
    if (line.isEmpty()) return 0;  // the album closed the pipe
    const std::optional<helperprotocol::Request> request = helperprotocol::decodeRequest(line);
    if (!request) return 2;
    const QByteArray response = helperprotocol::encodeResponse(request->id, make(request->job));
    if (out.write(response) != response.size() || !out.flush()) return 3;
  }
}

std::optional<int> runThumbnailHelper(const QStringList& args) {
  if (args.size() < 2 || args[1] != kThumbnailHelperArgument) return std::nullopt;
  auto serve = [] {
    (void)imaging::initialiseLimits();
    const ThumbnailCache cache;
    const ThumbnailMaker maker(&cache);
    return serveThumbnailRequests([&maker](const ThumbnailJob& job) { return maker.make(job); });
  };
  if (QCoreApplication::instance()) return serve();
  // A program that serves the helper mode before it makes its application
  // (a benchmark): the helper's own, which renders scalable pictures' text.
  char name[] = "glyphwork-thumbnails";
  const WindowlessApplication application(name, WindowlessPlatform::Offscreen);
  return serve();
}

}  // namespace gw
