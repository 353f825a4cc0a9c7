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
#include "platform/HelperExecutable.h"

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
  quint64 dataLimit = 0;        // its data limit now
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
    const std::optional<QString> program = helperExecutable();
    options_.program = program.value_or(QString());
    if (options_.arguments.isEmpty()) options_.arguments = QStringList{kThumbnailHelperArgument};
    // Without a program that answers the helper mode, or inside a helper,
    // the thumbnails are made here.
    if (!program || qEnvironmentVariableIsSet(kThumbnailHelperEnvironment)) broken_ = true;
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

std::unique_ptr<ThumbnailHelperPool::Helper> ThumbnailHelperPool::newHelper() {
  auto helper = std::make_unique<Helper>();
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
  while (int(helpers_.size()) < helperCount_) helpers_.push_back(newHelper());
}

void ThumbnailHelperPool::start(Helper& helper) {
  auto* process = new QProcess;
  helper.process = process;
  helper.buffer.clear();
  helper.ready = false;
  helper.requestId = 0;
  helper.dataLimit = options_.memoryBytesPerHelper;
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
  // memory a decode takes: the share, which the pool raises (up to the
  // hard limit, the largest tier's) for a picture too large for it; the
  // address space (libraries included) is bounded by the whole budget.
  const rlim_t data = rlim_t(helper.dataLimit);
  const rlim_t largest = rlim_t(std::max(largePictureShareBytes(kLargePictureTiers - 1), helper.dataLimit));
  const rlim_t addressSpaceLimit = rlim_t(std::max<quint64>(kMemoryBudgetBytes, largest));
  process->setChildProcessModifier([data, largest, addressSpaceLimit] {
    const struct rlimit memory { data, largest };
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
  return ids;
}

void ThumbnailHelperPool::begin(std::vector<ThumbnailJob> jobs) {
  ++batch_;
  jobs_ = std::move(jobs);
  results_.assign(jobs_.size(), std::nullopt);
  for (size_t i = 0; i < jobs_.size(); ++i)
    if (jobs_[i].kind == ThumbnailJobKind::Skip) results_[i] = ThumbnailResult{};
  sendOrder_ = costliestFirst(jobs_);
  entryTiers_.assign(jobs_.size(), -1);
  for (auto& queue : largeQueues_) queue.clear();
  nextToSend_ = 0;
  ensureHelpers();
  dispatch();
}

void ThumbnailHelperPool::cancel() {
  ++batch_;
  jobs_.clear();
  results_.clear();
  sendOrder_.clear();
  entryTiers_.clear();
  for (auto& queue : largeQueues_) queue.clear();
  nextToSend_ = 0;
}

quint64 ThumbnailHelperPool::limitFor(int index) const {
  const int tier = entryTiers_[size_t(index)];
  return tier < 0 ? options_.memoryBytesPerHelper
                  : std::max(largePictureShareBytes(tier), options_.memoryBytesPerHelper);
}

void ThumbnailHelperPool::send(Helper& helper, int index) {
  const quint64 limit = limitFor(index);
  if (limit != helper.dataLimit) {
    const struct rlimit data { rlim_t(limit), rlim_t(std::max(largePictureShareBytes(kLargePictureTiers - 1), limit)) };
    const bool set = ::prlimit(pid_t(helper.process->processId()), RLIMIT_DATA, &data, nullptr) == 0;
    if (!set && limit > helper.dataLimit) {
      // Without the larger limit the picture cannot be made.
      deliver(batch_, index, lostEntry(QStringLiteral("Out of memory decoding the image.")));
      return;
    }
    if (set) helper.dataLimit = limit;
  }
  helper.requestId = nextRequestId_++;
  helper.batch = batch_;
  helper.index = index;
  helper.process->write(helperprotocol::encodeRequest(helper.requestId, jobs_[size_t(index)]));
  helper.deadline->start(options_.timeLimitMs);
}

quint64 ThumbnailHelperPool::budgetInUse() const {
  quint64 used = options_.memoryBytesPerHelper;
  for (const auto& helper : helpers_)
    if (helper->requestId != 0) used += helper->dataLimit;
  return used;
}

ThumbnailHelperPool::Helper* ThumbnailHelperPool::idleHelper() const {
  for (const auto& helper : helpers_)
    if (helper->process && helper->ready && helper->requestId == 0) return helper.get();
  return nullptr;
}

void ThumbnailHelperPool::dispatchLargePictures() {
  for (int tier = kLargePictureTiers - 1; tier >= 0; --tier) {
    std::deque<int>& queue = largeQueues_[size_t(tier)];
    while (!queue.empty()) {
      Helper* helper = idleHelper();
      if (!helper || budgetInUse() + limitFor(queue.front()) > quint64(kMemoryBudgetBytes)) return;
      const int index = queue.front();
      queue.pop_front();
      send(*helper, index);
    }
  }
}

void ThumbnailHelperPool::dispatch() {
  if (broken_) return;
  dispatchLargePictures();
  // A picture still waiting for a larger limit keeps that much of the
  // budget free of other work, so that it is made once enough is.
  quint64 reserved = 0;
  for (const std::deque<int>& queue : largeQueues_)
    if (!queue.empty()) reserved = std::max(reserved, limitFor(queue.front()));
  while (nextToSend_ < sendOrder_.size()) {
    Helper* helper = idleHelper();
    if (!helper) return;
    const int index = sendOrder_[nextToSend_];
    if (budgetInUse() + limitFor(index) + reserved > quint64(kMemoryBudgetBytes)) return;
    ++nextToSend_;
    send(*helper, index);
  }
}

void ThumbnailHelperPool::retryLarger(const Helper& helper, const QString& failure) {
  if (helper.batch != batch_ || helper.index < 0 || size_t(helper.index) >= entryTiers_.size()) return;
  const int tier = entryTiers_[size_t(helper.index)] + 1;
  if (tier >= kLargePictureTiers || limitFor(helper.index) >= largePictureShareBytes(kLargePictureTiers - 1)) {
    deliver(helper.batch, helper.index, lostEntry(failure));
    return;
  }
  entryTiers_[size_t(helper.index)] = tier;
  largeQueues_[size_t(tier)].push_back(helper.index);
  ++largeRetries_;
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
    if (outOfMemory) {
      // Too large for the limit it was made under: a larger one next.
      retryLarger(helper, response.result.failure->text);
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
