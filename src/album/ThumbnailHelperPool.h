#pragma once
// The thumbnail source that decodes in helper processes: as many helpers as
// cores (at most kMaxHelpers, which bounds the pool's memory), each making
// one thumbnail at a time under an address-space limit and a time limit per
// file. A helper that crashes, hangs, runs out of memory or answers nonsense
// is killed and replaced, and its entry reads as undecodable. The pool works
// ahead through the batch in slot order while the album takes the results
// in that order. When helpers cannot be started at all, the pool makes the
// thumbnails in this process instead.

#include <QObject>
#include <QString>
#include <QStringList>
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
  // 0: the number of cores, at most kMaxHelpers.
  int helpers = 0;
  int timeLimitMs = 10000;
  // Each helper's address space: one file's memory budget.
  quint64 addressSpaceBytes = quint64(kMemoryBudgetBytes);
};

class ThumbnailHelperPool : public QObject, public ThumbnailSource {
 public:
  static constexpr int kMaxHelpers = 6;

  explicit ThumbnailHelperPool(HelperPoolOptions options = {}, QObject* parent = nullptr);
  ~ThumbnailHelperPool() override;

  void begin(std::vector<ThumbnailJob> jobs) override;
  ThumbnailResult take(int index) override;
  void cancel() override;

  int helperCount() const { return helperCount_; }
  // Helpers killed or lost and replaced since the pool started.
  int replacedHelpers() const { return replaced_; }
  // True once helpers could not be started and work is done in-process.
  bool inProcess() const { return broken_; }
  // The process ids of the running helpers (for measurements).
  QList<qint64> helperProcessIds() const;

 private:
  struct Helper;
  void ensureHelpers();
  void start(Helper& helper);
  void dispatch();
  void onOutput(Helper& helper);
  void onLost(Helper& helper, const QString& reason);
  void deliver(quint64 batch, int index, ThumbnailResult result);
  static void stop(QProcess* process);

  HelperPoolOptions options_;
  int helperCount_ = 1;
  std::vector<std::unique_ptr<Helper>> helpers_;
  std::vector<ThumbnailJob> jobs_;
  std::vector<std::optional<ThumbnailResult>> results_;
  size_t nextToSend_ = 0;
  quint64 batch_ = 0;
  quint64 nextRequestId_ = 1;
  int replaced_ = 0;
  int startFailures_ = 0;  // helpers in a row lost before they said hello
  bool broken_ = false;
  ThumbnailMaker maker_;
  std::unique_ptr<QTimer> heartbeat_;
};

}  // namespace gw
