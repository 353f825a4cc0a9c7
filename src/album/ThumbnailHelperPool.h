#pragma once
// The thumbnail source that decodes in helper processes: one helper per core
// this process may run on, as many as the memory budget holds, each making
// one thumbnail at a time under a memory limit (its share of the budget) and
// a time limit per file. A helper that crashes, hangs, runs out of memory or
// answers nonsense is killed and replaced, and its entry reads as
// undecodable. A picture too large for a helper's share (one that cannot be
// decoded at a reduced size) is made again under a larger limit, a quarter
// of the budget and then half of it, by whichever helper is free: its limit
// is raised for that picture (and lowered again after it) while the other
// helpers' work leaves room in the budget, so several such pictures are
// made side by side and none waits behind another helper. The pool works
// ahead through the batch, the costliest entries first, while the
// album takes the results in slot order. When helpers cannot be started at
// all, the pool makes the thumbnails in this process instead.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "album/ThumbnailMaker.h"
#include "album/ThumbnailSource.h"
#include "imaging/MemoryBudget.h"

class QProcess;
class QTimer;

namespace gw {

struct HelperPoolOptions {
  // The helper program and its arguments; an empty program is this program
  // in helper mode (ThumbnailHelper.h).
  QString program;
  QStringList arguments;
  // 0: one per core this process may run on, at most maxHelpers().
  int helpers = 0;
  int timeLimitMs = 10000;
  // 0: the helper's share of the memory budget (helperShareBytes).
  quint64 memoryBytesPerHelper = 0;
  // Start the helpers when the pool is made, so that they are ready when
  // the first batch comes; otherwise they start with it.
  bool startAtOnce = false;
};

// The cores this process may run on (its CPU affinity).
int usableCores();

class ThumbnailHelperPool : public QObject, public ThumbnailSource {
 public:
  // The memory budget is cut into shares: the window process keeps one, each
  // helper gets one, and a share is never smaller than a thirteenth of the
  // budget, which holds the full-size decode of a 4K picture that cannot be
  // decoded at a reduced size. Twelve helpers at most: each holds its own
  // copy of the libraries' pages (about 20 MB), and past twelve a page fill
  // gets no faster (decoding is then bound by the files' sizes, the
  // costliest first) while the memory grows.
  static constexpr int kBudgetShares = 13;
  static constexpr int maxHelpers() { return kBudgetShares - 1; }
  // What each of that many helpers may hold: its share of the budget. Its
  // address space is bounded by the whole budget.
  static quint64 helperShareBytes(int helpers);
  // The limits a picture too large for a share is made under in turn: a
  // quarter of the budget holds the full-size decode of 32 megapixels,
  // half of it of 64.
  static constexpr int kLargePictureTiers = 2;
  static constexpr quint64 largePictureShareBytes(int tier) {
    return quint64(kMemoryBudgetBytes) / (tier == 0 ? 4 : 2);
  }

  explicit ThumbnailHelperPool(HelperPoolOptions options = {}, QObject* parent = nullptr);
  ~ThumbnailHelperPool() override;

  void begin(std::vector<ThumbnailJob> jobs) override;
  ThumbnailResult take(int index) override;
  void cancel() override;

  int helperCount() const { return helperCount_; }
  quint64 memoryBytesPerHelper() const { return options_.memoryBytesPerHelper; }
  // Helpers killed or lost and replaced since the pool started.
  int replacedHelpers() const { return replaced_; }
  // Entries made again under a larger limit.
  int largePictureRetries() const { return largeRetries_; }
  // True once helpers could not be started and work is done in-process.
  bool inProcess() const { return broken_; }
  // The process ids of the running helpers (for measurements).
  QList<qint64> helperProcessIds() const;

 private:
  struct Helper;
  std::unique_ptr<Helper> newHelper();
  void ensureHelpers();
  void start(Helper& helper);
  void send(Helper& helper, int index);
  // The data limit entry index is made under: the share, or its tier's.
  quint64 limitFor(int index) const;
  // The budget taken: the window process's share and each busy helper's
  // limit.
  quint64 budgetInUse() const;
  Helper* idleHelper() const;
  void dispatchLargePictures();
  void retryLarger(const Helper& helper, const QString& failure);
  void dispatch();
  void onOutput(Helper& helper);
  void onLost(Helper& helper, const QString& reason);
  void deliver(quint64 batch, int index, ThumbnailResult result);
  // Kills every process before waiting for any, so that they end side by
  // side, then reaps and frees them.
  static void stopAll(const std::vector<QProcess*>& processes);

  HelperPoolOptions options_;
  int helperCount_ = 1;
  std::vector<std::unique_ptr<Helper>> helpers_;
  // Entries of the batch waiting for a larger limit, by tier; the tier each
  // entry is made under (-1: the share).
  std::array<std::deque<int>, kLargePictureTiers> largeQueues_;
  std::vector<int> entryTiers_;
  int largeRetries_ = 0;
  std::vector<ThumbnailJob> jobs_;
  std::vector<std::optional<ThumbnailResult>> results_;
  std::vector<int> sendOrder_;  // the batch's entries to make, costliest first
  size_t nextToSend_ = 0;       // into sendOrder_
  quint64 batch_ = 0;
  quint64 nextRequestId_ = 1;
  int replaced_ = 0;
  int startFailures_ = 0;  // helpers in a row lost before they said hello
  bool broken_ = false;
  ThumbnailMaker maker_;
  std::unique_ptr<QTimer> heartbeat_;
};

}  // namespace gw
