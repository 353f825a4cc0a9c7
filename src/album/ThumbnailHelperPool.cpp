#include "album/ThumbnailHelperPool.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <utility>

#include "album/HelperProtocol.h"
#include "album/ThumbnailHelper.h"
#include "imaging/MemoryBudget.h"

namespace gw {
namespace {

// Helpers lost in a row before saying hello, after which helpers are given up.
constexpr int kMaxStartFailures = 4;
constexpr int kHelloTimeoutMs = 5000;

ThumbnailResult cancelledEntry() {
  ThumbnailResult result;
  result.failure = Failure::of(err::Cancelled);
  return result;
}

ThumbnailResult lostEntry(const QString& reason) {
  ThumbnailResult result;
  result.failure = Failure::of(err::NotAnImage, reason);
  return result;
}

// The entries to make, costliest first: the file's size stands for its
// decoding time, and a large picture started last would hold up the end of
// the fill while the other helpers wait. Equal costs (the icons of one
// program) keep slot order; skipped entries need no helper.
std::vector<int> costliestFirst(const std::vector<ThumbnailJob>& jobs) {
  std::vector<qint64> cost(jobs.size(), 0);
  std::vector<int> order;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].kind == ThumbnailJobKind::Skip) continue;
    if (jobs[i].kind == ThumbnailJobKind::ImageFile) cost[i] = QFileInfo(jobs[i].path).size();
    order.push_back(int(i));
  }
  std::stable_sort(order.begin(), order.end(), [&cost](int a, int b) { return cost[size_t(a)] > cost[size_t(b)]; });
  return order;
}

}  // namespace

int usableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return std::max(1, QThread::idealThreadCount());
}

quint64 ThumbnailHelperPool::helperShareBytes(int helpers) {
  const int shares = std::clamp(helpers, 1, maxHelpers()) + 1;
  return quint64(kMemoryBudgetBytes) / quint64(shares);
}

struct ThumbnailHelperPool::Helper {
  quint64 memoryLimit = 0;
  QProcess* process = nullptr;  // owned; replaced when lost
  QByteArray buffer;
  bool ready = false;     // said hello
  quint64 requestId = 0;  // 0: idle
  quint64 batch = 0;
  int index = -1;
  std::unique_ptr<QTimer> deadline;
};

ThumbnailHelperPool::ThumbnailHelperPool(HelperPoolOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), heartbeat_(std::make_unique<QTimer>()) {
  if (options_.program.isEmpty()) {
    options_.program = QCoreApplication::applicationFilePath();
    if (options_.arguments.isEmpty()) options_.arguments = QStringList{kThumbnailHelperArgument};
    // Without the helper mode wired into main(), or inside a helper, the
    // thumbnails are made here.
    if (!thumbnailHelperModeAvailable() || qEnvironmentVariableIsSet(kThumbnailHelperEnvironment)) broken_ = true;
  }
  helperCount_ = options_.helpers > 0 ? options_.helpers : std::min(usableCores(), maxHelpers());
  if (options_.memoryBytesPerHelper == 0) options_.memoryBytesPerHelper = helperShareBytes(helperCount_);
  // Wakes a waiting take() now and then even when no helper says anything.
  heartbeat_->setInterval(100);
  connect(heartbeat_.get(), &QTimer::timeout, this, [this] { dispatch(); });
  if (options_.startAtOnce) ensureHelpers();
}

ThumbnailHelperPool::~ThumbnailHelperPool() {
  std::vector<QProcess*> processes;
  for (auto& helper : helpers_) processes.push_back(std::exchange(helper->process, nullptr));
  if (largeHelper_) processes.push_back(std::exchange(largeHelper_->process, nullptr));
  stopAll(processes);
}

void ThumbnailHelperPool::stopAll(const std::vector<QProcess*>& processes) {
  for (QProcess* process : processes) {
    if (!process) continue;
    process->disconnect();
    if (process->state() != QProcess::NotRunning) process->kill();
  }
  // A killed process ends at once; the limit only bounds a wait the kernel
  // could drag out.
  const QDeadlineTimer deadline(2000);
  for (QProcess* process : processes) {
    if (!process) continue;
    if (process->state() != QProcess::NotRunning)
      process->waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
    delete process;
  }
}

std::unique_ptr<ThumbnailHelperPool::Helper> ThumbnailHelperPool::newHelper(quint64 memoryLimit) {
  auto helper = std::make_unique<Helper>();
  helper->memoryLimit = memoryLimit;
  helper->deadline = std::make_unique<QTimer>();
  helper->deadline->setSingleShot(true);
  Helper* raw = helper.get();
  connect(helper->deadline.get(), &QTimer::timeout, this,
          [this, raw] { onLost(*raw, QStringLiteral("The thumbnail helper took too long.")); });
  start(*raw);
  return helper;
}

void ThumbnailHelperPool::ensureHelpers() {
  if (broken_) return;
  while (int(helpers_.size()) < helperCount_) helpers_.push_back(newHelper(options_.memoryBytesPerHelper));
}

void ThumbnailHelperPool::ensureLargeHelper() {
  if (!broken_ && !largeHelper_)
    largeHelper_ = newHelper(std::max(largePictureShareBytes(), options_.memoryBytesPerHelper));
}

void ThumbnailHelperPool::start(Helper& helper) {
  auto* process = new QProcess;
  helper.process = process;
  helper.buffer.clear();
  helper.ready = false;
  helper.requestId = 0;
  process->setProgram(options_.program);
  process->setArguments(options_.arguments);
  process->setStandardErrorFile(QProcess::nullDevice());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Parallel work comes from the helpers; inner threads would only multiply
  // the address space each one reserves.
  environment.insert(QStringLiteral("MAGICK_THREAD_LIMIT"), QStringLiteral("1"));
  environment.insert(QStringLiteral("OMP_NUM_THREADS"), QStringLiteral("1"));
  environment.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("2"));
  environment.insert(QString::fromLatin1(kThumbnailHelperEnvironment), QStringLiteral("1"));
  process->setProcessEnvironment(environment);
  // The data limit counts the heap and every private writable mapping, the
  // memory a decode takes; the address space (libraries included) is
  // bounded by the whole budget.
  const rlim_t data = rlim_t(helper.memoryLimit);
  const rlim_t addressSpaceLimit = rlim_t(std::max<quint64>(kMemoryBudgetBytes, helper.memoryLimit));
  process->setChildProcessModifier([data, addressSpaceLimit] {
    const struct rlimit memory { data, data };
    ::setrlimit(RLIMIT_DATA, &memory);
    const struct rlimit addressSpace { addressSpaceLimit, addressSpaceLimit };
    ::setrlimit(RLIMIT_AS, &addressSpace);
    const struct rlimit noCore { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  });
  Helper* raw = &helper;
  connect(process, &QProcess::readyReadStandardOutput, this, [this, raw] { onOutput(*raw); });
  connect(process, &QProcess::finished, this,
          [this, raw] { onLost(*raw, QStringLiteral("The thumbnail helper stopped.")); });
  connect(process, &QProcess::errorOccurred, this, [this, raw](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) onLost(*raw, QStringLiteral("The thumbnail helper could not start."));
  });
  process->start(QIODevice::ReadWrite);
  // A helper that does not say hello in time is not one.
  helper.deadline->start(kHelloTimeoutMs);
}

QList<qint64> ThumbnailHelperPool::helperProcessIds() const {
  QList<qint64> ids;
  for (const auto& helper : helpers_)
    if (helper->process && helper->process->processId() > 0) ids << helper->process->processId();
  if (largeHelper_ && largeHelper_->process && largeHelper_->process->processId() > 0)
    ids << largeHelper_->process->processId();
  return ids;
}

void ThumbnailHelperPool::begin(std::vector<ThumbnailJob> jobs) {
  ++batch_;
  jobs_ = std::move(jobs);
  results_.assign(jobs_.size(), std::nullopt);
  for (size_t i = 0; i < jobs_.size(); ++i)
    if (jobs_[i].kind == ThumbnailJobKind::Skip) results_[i] = ThumbnailResult{};
  sendOrder_ = costliestFirst(jobs_);
  largeQueue_.clear();
  nextToSend_ = 0;
  ensureHelpers();
  dispatch();
}

void ThumbnailHelperPool::cancel() {
  ++batch_;
  jobs_.clear();
  results_.clear();
  sendOrder_.clear();
  largeQueue_.clear();
  nextToSend_ = 0;
}

void ThumbnailHelperPool::send(Helper& helper, int index) {
  helper.requestId = nextRequestId_++;
  helper.batch = batch_;
  helper.index = index;
  helper.process->write(helperprotocol::encodeRequest(helper.requestId, jobs_[size_t(index)]));
  helper.deadline->start(options_.timeLimitMs);
}

int ThumbnailHelperPool::busyHelpers() const {
  return int(
      std::count_if(helpers_.begin(), helpers_.end(), [](const auto& helper) { return helper->requestId != 0; }));
}

void ThumbnailHelperPool::dispatch() {
  if (broken_) return;
  if (largeHelper_ && largeHelper_->ready && largeHelper_->requestId == 0 && !largeQueue_.empty()) {
    send(*largeHelper_, largeQueue_.front());
    largeQueue_.pop_front();
  }
  // While the large-picture helper holds half the budget, half of the
  // others wait.
  const bool largeBusy = largeHelper_ && (largeHelper_->requestId != 0 || !largeQueue_.empty());
  const int allowed = largeBusy ? std::max(1, (helperCount_ - 1) / 2) : helperCount_;
  int busy = busyHelpers();
  for (auto& helper : helpers_) {
    if (nextToSend_ >= sendOrder_.size() || busy >= allowed) return;
    if (!helper->ready || helper->requestId != 0) continue;
    send(*helper, sendOrder_[nextToSend_++]);
    ++busy;
  }
}

void ThumbnailHelperPool::onOutput(Helper& helper) {
  helper.buffer += helper.process->readAllStandardOutput();
  while (true) {
    helperprotocol::Response response;
    const helperprotocol::Parse parse = helperprotocol::takeResponse(helper.buffer, response);
    if (parse == helperprotocol::Parse::Incomplete) break;
    if (parse == helperprotocol::Parse::Malformed) {
      onLost(helper, QStringLiteral("The thumbnail helper answered nonsense."));
      return;
    }
    if (!helper.ready && response.id == 0) {
      helper.ready = true;
      helper.deadline->stop();
      startFailures_ = 0;
      continue;
    }
    if (response.id != helper.requestId || helper.requestId == 0) {
      onLost(helper, QStringLiteral("The thumbnail helper answered out of turn."));
      return;
    }
    helper.deadline->stop();
    helper.requestId = 0;
    const bool outOfMemory = response.result.failure && response.result.failure->number == err::OutOfMemory;
    if (outOfMemory && &helper != largeHelper_.get()) {
      // Too large for this helper's share: the large-picture helper tries.
      if (helper.batch == batch_) {
        largeQueue_.push_back(helper.index);
        ++largeRetries_;
        ensureLargeHelper();
      }
    } else if (outOfMemory) {
      deliver(helper.batch, helper.index, lostEntry(response.result.failure->text));
    } else {
      deliver(helper.batch, helper.index, std::move(response.result));
    }
  }
  dispatch();
}

void ThumbnailHelperPool::onLost(Helper& helper, const QString& reason) {
  if (!helper.process) return;
  helper.deadline->stop();
  if (helper.requestId != 0) deliver(helper.batch, helper.index, lostEntry(reason));
  if (!helper.ready) ++startFailures_;
  QProcess* old = helper.process;
  helper.process = nullptr;
  old->disconnect(this);
  if (old->state() != QProcess::NotRunning) old->kill();
  // Deleting it inside its own signal is not allowed; the event loop frees it.
  connect(old, &QProcess::finished, old, &QObject::deleteLater);
  if (old->state() == QProcess::NotRunning) old->deleteLater();
  ++replaced_;
  if (startFailures_ >= kMaxStartFailures) {
    broken_ = true;
    return;
  }
  start(helper);
}

void ThumbnailHelperPool::deliver(quint64 batch, int index, ThumbnailResult result) {
  if (batch != batch_ || index < 0 || size_t(index) >= results_.size()) return;
  results_[size_t(index)] = std::move(result);
}

ThumbnailResult ThumbnailHelperPool::take(int index) {
  const quint64 batch = batch_;
  if (index < 0 || size_t(index) >= jobs_.size()) return cancelledEntry();
  ensureHelpers();
  dispatch();
  heartbeat_->start();
  while (batch == batch_ && !results_[size_t(index)] && !broken_)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  heartbeat_->stop();
  if (batch != batch_) return cancelledEntry();
  if (!results_[size_t(index)]) results_[size_t(index)] = maker_.make(jobs_[size_t(index)]);
  return *results_[size_t(index)];
}

}  // namespace gw
