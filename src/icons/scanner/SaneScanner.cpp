/*
 * Lists scanners and scans one picture through SANE. A scan opens a session, picks the named
 * device or the first one found, sets the options, reads the frames and hands them to
 * assembleScan. All of that runs on a worker thread, while the calling thread polls for the end
 * and reports progress. The two share a ScanJob: atomics carry the byte counts and the cancel
 * request, and a mutex with a condition variable carries the end of the work.
 */
#include "icons/scanner/SaneScanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "icons/scanner/ScanFrames.h"

namespace gw {

namespace {

Failure saneFailure(SANE_Status status) {
  switch (status) {
    case SANE_STATUS_DEVICE_BUSY: return Failure::of(err::ScannerBusy, QStringLiteral("Scanner not ready."));
    case SANE_STATUS_CANCELLED: return Failure::of(err::ScanCancelled, QStringLiteral("Scanning was cancelled."));
    default: return Failure::of(err::ScannerFailure, QString::fromUtf8(sane_strstatus(status)));
  }
}

Failure noScanner() { return Failure::of(err::ScannerFailure, QStringLiteral("No scanner was found.")); }

// SANE opened for the lifetime of the object.
class SaneSession {
 public:
  SaneSession() {
    SANE_Int version = 0;
    status_ = sane_init(&version, nullptr);
  }
  // SANE is closed only if it was opened; copying is deleted because a second owner would close it
  // twice.
  ~SaneSession() {
    if (status_ == SANE_STATUS_GOOD) sane_exit();
  }
  SaneSession(const SaneSession&) = delete;
  SaneSession& operator=(const SaneSession&) = delete;
  SANE_Status status() const { return status_; }

 private:
  SANE_Status status_;
};

Outcome<QList<ScannerSource>> listDevices() {
  const SANE_Device** devices = nullptr;
  // SANE_TRUE asks for devices attached to this machine only, leaving out those offered over the
  // network. The list belongs to SANE and ends with a null pointer, so its strings are copied into
  // QStrings before the session closes.
  const SANE_Status status = sane_get_devices(&devices, SANE_TRUE);
  if (status != SANE_STATUS_GOOD) return saneFailure(status);
  QList<ScannerSource> sources;
  for (int i = 0; devices && devices[i]; ++i) {
    const SANE_Device* device = devices[i];
    const auto text = [](SANE_String_Const value) { return value ? QString::fromUtf8(value) : QString(); };
    sources.append({text(device->name), text(device->vendor), text(device->model), text(device->type)});
  }
  return sources;
}

// Needs a list with at least one entry. On a tie the earlier entry stays: for 75, 150 and 300 with
// 100 wanted, the distances are 25, 50 and 200, so 75 is chosen.
SANE_Word nearestWord(const SANE_Word* list, SANE_Word wanted) {
  // list[0] is the number of entries that follow.
  SANE_Word best = list[1];
  for (int i = 1; i <= list[0]; ++i)
    if (std::llabs(qint64(list[i]) - wanted) < std::llabs(qint64(best) - wanted)) best = list[i];
  return best;
}

// Finds the option by name and sets it if the device allows. Nothing is reported back: an option
// that is absent, inactive or refused leaves the device's own value, and the scan goes on.
void setOption(SANE_Handle handle, const ScanOption& option) {
  SANE_Int count = 0;
  // Option 0 holds the number of options, itself included, so the search runs from 1 to count - 1.
  if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return;
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* descriptor = sane_get_option_descriptor(handle, i);
    if (!descriptor || !descriptor->name || option.name != descriptor->name) continue;
    if (!SANE_OPTION_IS_ACTIVE(descriptor->cap) || !SANE_OPTION_IS_SETTABLE(descriptor->cap)) return;
    SANE_Int info = 0;
    switch (descriptor->type) {
      case SANE_TYPE_STRING: {
        const QByteArray wanted = option.value.toString().toUtf8();
        if (descriptor->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
          bool offered = false;
          for (const SANE_String_Const* entry = descriptor->constraint.string_list; *entry; ++entry)
            offered = offered || wanted == *entry;
          if (!offered) return;
        }
        // The descriptor's size includes the terminating zero, so the text must be shorter than
        // it. The buffer still has the full size, since a backend may write the value it chose
        // back into it.
        if (wanted.size() >= descriptor->size) return;
        std::vector<char> buffer(size_t(descriptor->size), '\0');
        std::memcpy(buffer.data(), wanted.constData(), size_t(wanted.size()));
        sane_control_option(handle, i, SANE_ACTION_SET_VALUE, buffer.data(), &info);
        return;
      }
      case SANE_TYPE_BOOL: {
        SANE_Bool value = option.value.toBool() ? SANE_TRUE : SANE_FALSE;
        sane_control_option(handle, i, SANE_ACTION_SET_VALUE, &value, &info);
        return;
      }
      case SANE_TYPE_INT:
      case SANE_TYPE_FIXED: {
        if (descriptor->size != SANE_Int(sizeof(SANE_Word))) return;  // arrays are not set
        const double number = option.value.toDouble();
        // Fixed values are 16.16 numbers, so 100 becomes 100 * 65536 = 6553600. The constraint is
        // in the same unit, which is why the value is limited only after the conversion.
        SANE_Word value = descriptor->type == SANE_TYPE_FIXED ? SANE_FIX(number) : SANE_Word(std::lround(number));
        if (descriptor->constraint_type == SANE_CONSTRAINT_RANGE)
          value = std::clamp(value, descriptor->constraint.range->min, descriptor->constraint.range->max);
        else if (descriptor->constraint_type == SANE_CONSTRAINT_WORD_LIST && descriptor->constraint.word_list[0] > 0)
          value = nearestWord(descriptor->constraint.word_list, value);
        sane_control_option(handle, i, SANE_ACTION_SET_VALUE, &value, &info);
        return;
      }
      default: return;
    }
  }
}

std::optional<ScanFrameKind> frameKind(SANE_Frame format) {
  switch (format) {
    case SANE_FRAME_GRAY: return ScanFrameKind::Gray;
    case SANE_FRAME_RGB: return ScanFrameKind::Rgb;
    case SANE_FRAME_RED: return ScanFrameKind::Red;
    case SANE_FRAME_GREEN: return ScanFrameKind::Green;
    case SANE_FRAME_BLUE: return ScanFrameKind::Blue;
    default: return std::nullopt;
  }
}

// What the worker thread and the window thread share during one scan.
struct ScanJob {
  QString deviceName;
  QList<ScanOption> options;

  std::mutex mutex;
  std::condition_variable finishedSignal;
  bool finished = false;  // guarded by mutex
  // Set by the window thread, seen by the worker between reads. Only the
  // worker calls SANE: backends cancel by closing what the reads use.
  std::atomic<bool> cancelRequested{false};
  std::atomic<qint64> received{0};
  std::atomic<qint64> expected{-1};
  // Written by the worker under the mutex before finished is set, and read by the other thread
  // after the join.
  std::optional<Outcome<QImage>> result;
};

// The largest amount of data read for one scan: every sample 16 bits.
constexpr qint64 kLargestScanBytes = kLargestScanPixels * 6;

Outcome<QImage> readFrames(SANE_Handle handle, ScanJob& job) {
  std::vector<ScanFrame> frames;
  std::vector<SANE_Byte> buffer(64 * 1024);
  qint64 total = 0;
  for (;;) {
    if (job.cancelRequested) return saneFailure(SANE_STATUS_CANCELLED);
    // Each sane_start begins one frame. A grey or RGB picture is a single frame, while a
    // three-pass scanner sends red, green and blue one after another.
    if (const SANE_Status started = sane_start(handle); started != SANE_STATUS_GOOD) return saneFailure(started);
    SANE_Parameters parameters{};
    if (const SANE_Status status = sane_get_parameters(handle, &parameters); status != SANE_STATUS_GOOD)
      return saneFailure(status);
    const std::optional<ScanFrameKind> kind = frameKind(parameters.format);
    if (!kind)
      return Failure::of(err::ScannerFailure, QStringLiteral("The scanner sent an image that cannot be read."));

    // The first frame gives the estimate for the whole scan: a red frame of 850 bytes by 1100
    // lines makes 850 * 1100 * 3 = 2805000 bytes. When the line count is not known beforehand,
    // expected stays -1 and no percentage can be given.
    if (frames.empty() && parameters.lines > 0) {
      const int passes = *kind == ScanFrameKind::Gray || *kind == ScanFrameKind::Rgb ? 1 : 3;
      job.expected = qint64(parameters.bytes_per_line) * parameters.lines * passes;
    }
    ScanFrame frame;
    frame.kind = *kind;
    frame.bytesPerLine = parameters.bytes_per_line;
    frame.pixelsPerLine = parameters.pixels_per_line;
    frame.lines = parameters.lines;
    frame.depth = parameters.depth;
    for (;;) {
      SANE_Int length = 0;
      const SANE_Status status = sane_read(handle, buffer.data(), SANE_Int(buffer.size()), &length);
      if (status == SANE_STATUS_EOF) break;
      if (status != SANE_STATUS_GOOD) return saneFailure(status);
      if (job.cancelRequested) return saneFailure(SANE_STATUS_CANCELLED);
      // The total runs over all frames and is checked before the data is appended, so the limit
      // also bounds the memory held.
      total += length;
      if (total > kLargestScanBytes)
        return Failure::of(err::ScannerFailure, QStringLiteral("The scanned image is too large."));
      frame.data.append(reinterpret_cast<const char*>(buffer.data()), length);
      job.received = total;
    }
    frames.push_back(std::move(frame));
    // Three frames are the most a picture needs; stopping there ends the loop even if a device
    // never marks its last frame.
    if (parameters.last_frame || frames.size() >= 3) break;
  }
  return assembleScan(frames);
}

Outcome<QImage> runScan(ScanJob& job) {
  // Declared first so that SANE is closed last, after the handle has been closed below.
  const SaneSession session;
  if (session.status() != SANE_STATUS_GOOD) return saneFailure(session.status());

  QString name = job.deviceName;
  if (name.isEmpty()) {
    const Outcome<QList<ScannerSource>> sources = listDevices();
    if (!sources) return sources.failure();
    if (sources->isEmpty()) return noScanner();
    name = sources->front().name;
  }

  SANE_Handle handle = nullptr;
  if (const SANE_Status opened = sane_open(name.toUtf8().constData(), &handle); opened != SANE_STATUS_GOOD) {
    if (opened == SANE_STATUS_INVAL)
      return Failure::of(err::ScannerFailure, QStringLiteral("The scanner \"%1\" cannot be found.").arg(name));
    return saneFailure(opened);
  }
  for (const ScanOption& option : job.options) setOption(handle, option);

  // The early returns for errors and cancelling are inside readFrames, so the handle is cancelled
  // and closed whichever way reading ends.
  Outcome<QImage> image = readFrames(handle, job);
  sane_cancel(handle);  // ends the scan, as SANE asks after the last frame
  sane_close(handle);
  return image;
}

}  // namespace

QList<ScanOption> SaneScanner::defaultOptions() {
  return {{QByteArray(SANE_NAME_SCAN_MODE), QStringLiteral(SANE_VALUE_SCAN_MODE_COLOR)},
          {QByteArray(SANE_NAME_SCAN_RESOLUTION), 100}};
}

SaneScanner::SaneScanner(QList<ScanOption> options) : options_(std::move(options)) {}

Outcome<QList<ScannerSource>> SaneScanner::sources() {
  const SaneSession session;
  if (session.status() != SANE_STATUS_GOOD) return saneFailure(session.status());
  return listDevices();
}

Outcome<QImage> SaneScanner::scan(const QString& deviceName, const ScanProgress& progress) {
  ScanJob job;
  job.deviceName = deviceName;
  job.options = options_;

  // The worker uses the job on this function's stack, so the function must not return before the
  // join.
  std::thread worker([&job] {
    Outcome<QImage> result = runScan(job);
    const std::lock_guard lock(job.mutex);
    job.result = std::move(result);
    job.finished = true;
    job.finishedSignal.notify_all();
  });

  // Told once at the start, so that a caller can always cancel.
  if (progress && !progress(job.expected > 0 ? 0 : -1)) job.cancelRequested = true;
  for (;;) {
    {
      std::unique_lock lock(job.mutex);
      // Wakes at the finish or after 30 ms for the next progress report. The lock is released
      // before progress is called, so a slow callback does not hold up the worker's result.
      if (job.finishedSignal.wait_for(lock, std::chrono::milliseconds(30), [&job] { return job.finished; })) break;
    }
    if (!progress) continue;
    // Still told after a cancel, so the window's events go on running until
    // the device has stopped.
    const qint64 expected = job.expected;
    // Capped at 100 because expected is only an estimate: 701250 of 2805000 bytes give 25.
    const int percent = expected > 0 ? int(std::min<qint64>(100, job.received * 100 / expected)) : -1;
    if (!progress(percent)) job.cancelRequested = true;
  }
  worker.join();
  // A cancel wins even if the worker finished the picture first; the image is then dropped.
  if (job.cancelRequested) return saneFailure(SANE_STATUS_CANCELLED);
  return std::move(*job.result);
}

}  // namespace gw
