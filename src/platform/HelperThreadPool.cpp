/*
 * Fixes the global pool's limits first and then runs an empty task, so that its one thread is
 * created with them.
 */
#include "platform/HelperThreadPool.h"

#include <QSemaphore>
#include <QThreadPool>
#include <memory>

namespace gw {

namespace {

constexpr qsizetype kWorkerStackBytes = 1 << 20;
constexpr int kWorkerStartMs = 5000;

}  // namespace

void keepOneSmallQtWorker() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(1);
  pool->setStackSize(uint(kWorkerStackBytes));
  pool->setExpiryTimeout(-1);
  // Shared with the task, which may still run after the wait below has given up.
  auto started = std::make_shared<QSemaphore>();
  pool->start([started] { started->release(); });
  (void)started->tryAcquire(1, kWorkerStartMs);
}

}  // namespace gw
