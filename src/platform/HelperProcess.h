#pragma once
// One helper process: an executable started by exec under a memory limit
// and a time limit, with no core file, dying with this process. Its input
// is written to its standard input at the start; what it writes comes back
// as it goes. The helper never blocks this thread: its end is a signal, and
// waitForEnd() runs an event loop meanwhile. A helper that is killed,
// crashes or outlasts its time limit ends with a failure that says how.

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <optional>
#include <span>

#include "platform/Failure.h"
#include "platform/contained/ProcessLimits.h"

class QProcess;
class QTimer;

namespace gw {

// The settings as the environment start() adds.
QProcessEnvironment environmentOf(std::span<const EnvironmentSetting> settings);

class HelperProcess : public QObject {
  Q_OBJECT
 public:
  explicit HelperProcess(QObject* parent = nullptr);
  // A helper still running is killed.
  ~HelperProcess() override;

  // Starts program with arguments; extra is added to this process's
  // environment. Ends at once (finished) when it cannot start.
  void start(const QString& program, const QStringList& arguments, const QByteArray& input, const HelperLimits& limits,
             const QProcessEnvironment& extra = {});
  // Kills the helper: it ends as cancelled.
  void cancel();

  bool running() const;
  qint64 processId() const;
  // What it has written on standard output / standard error since the last call.
  QByteArray takeOutput();
  QByteArray takeErrorOutput();

  // After the end: the exit code of a helper that exited, or how it ended badly.
  std::optional<int> exitCode() const { return exitCode_; }
  std::optional<Failure> failure() const { return failure_; }

  // Runs an event loop until the helper has ended.
  void waitForEnd();

 signals:
  void outputReady();
  void errorOutputReady();
  void finished();

 private:
  void end(std::optional<int> exitCode, std::optional<Failure> failure);
  void onProcessFinished(int code, bool crashed);

  QProcess* process_ = nullptr;
  QTimer* deadline_ = nullptr;
  int timeLimitMs_ = 0;
  bool ended_ = true;
  bool timedOut_ = false;
  bool cancelled_ = false;
  std::optional<int> exitCode_;
  std::optional<Failure> failure_;
};

}  // namespace gw
