/*
 * Runs one child process at a time and turns each way it can end into a single finished() signal
 * with an exit code or a failure. start() resets the state and launches the child; the deadline
 * timer and cancel() only set a flag and kill it. The process's own end then reaches
 * onProcessFinished(), which reads those flags, and end() records the result.
 */
#include "platform/HelperProcess.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "platform/contained/ReadingLimits.h"

namespace gw {

namespace {

Failure timedOut(int timeLimitMs) {
  return Failure::of(err::InvalidFileFormat, QString::fromStdString(tookTooLongText(timeLimitMs)));
}

Failure stoppedBy(int signal) {
  return Failure::of(err::InvalidFileFormat, QString::fromLocal8Bit(helperStoppedText(signal)));
}

}  // namespace

QProcessEnvironment environmentOf(std::span<const EnvironmentSetting> settings) {
  QProcessEnvironment environment;
  // insert() replaces an earlier value, so when a name occurs twice the last setting wins.
  for (const EnvironmentSetting& setting : settings)
    environment.insert(QString::fromLatin1(setting.name), QString::fromLatin1(setting.value));
  return environment;
}

HelperProcess::HelperProcess(QObject* parent) : QObject(parent), deadline_(new QTimer(this)) {
  deadline_->setSingleShot(true);
  connect(deadline_, &QTimer::timeout, this, [this] {
    // The flag is set before the kill because the kill itself arrives as a crash;
    // onProcessFinished() tells the two apart by this flag.
    timedOut_ = true;
    if (process_) process_->kill();
  });
}

HelperProcess::~HelperProcess() {
  if (!process_) return;
  // Disconnected first, so that the kill below cannot call back into an object that is being
  // destroyed.
  process_->disconnect(this);
  if (process_->state() != QProcess::NotRunning) {
    process_->kill();
    process_->waitForFinished(1000);
  }
}

void HelperProcess::start(const QString& program, const QStringList& arguments, const QByteArray& input,
                          const HelperLimits& limits, const QProcessEnvironment& extra) {
  if (process_) {
    // Without this the old helper's end would be taken for the end of the new one, as both report
    // to the same slots.
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(1000);
    delete process_;
  }
  ended_ = false;
  timedOut_ = false;
  cancelled_ = false;
  exitCode_.reset();
  failure_.reset();
  timeLimitMs_ = limits.timeLimitMs;
  process_ = new QProcess(this);
  process_->setProgram(program);
  process_->setArguments(arguments);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Settings in extra replace inherited ones of the same name.
  environment.insert(extra);
  process_->setProcessEnvironment(environment);
  // The modifier runs in the child between fork and exec, so the limits bind the helper and not
  // this process. They are captured by value.
  process_->setChildProcessModifier([limits] { limitThisChild(limits); });
  connect(process_, &QProcess::readyReadStandardOutput, this, &HelperProcess::outputReady);
  connect(process_, &QProcess::readyReadStandardError, this, &HelperProcess::errorOutputReady);
  connect(process_, &QProcess::finished, this,
          [this](int code, QProcess::ExitStatus status) { onProcessFinished(code, status == QProcess::CrashExit); });
  // QProcess emits no finished() for a program that never started, so this case must call end()
  // itself. Other errors are left to the finished() handler, which follows them where the process
  // ends.
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
      end(std::nullopt,
          Failure::of(err::PathFileAccess,
                      QStringLiteral("The program's helper could not start: %1").arg(process_->errorString())));
  });
  process_->start(QIODevice::ReadWrite);
  // errorOccurred may already have been emitted inside start(), in which case end() has run and
  // there is nothing to write to or time.
  if (ended_) return;  // could not start
  process_->write(input);
  // The channel closes once the queued input is written, which gives the helper its end of file. A
  // helper that reads to the end would otherwise wait until its deadline.
  process_->closeWriteChannel();
  if (limits.timeLimitMs > 0) deadline_->start(limits.timeLimitMs);
}

void HelperProcess::onProcessFinished(int code, bool crashed) {
  // The order matters: a timed-out or cancelled helper was killed and so also counts as crashed.
  // The timeout is tested first and wins if both flags are set.
  if (timedOut_) return end(std::nullopt, timedOut(timeLimitMs_));
  if (cancelled_) return end(std::nullopt, Failure::of(err::Cancelled));
  if (crashed) return end(std::nullopt, stoppedBy(code));
  end(code, std::nullopt);
}

void HelperProcess::end(std::optional<int> exitCode, std::optional<Failure> failure) {
  // Lets only the first end of a run count, so finished() is emitted once for each start().
  if (ended_) return;
  ended_ = true;
  deadline_->stop();
  exitCode_ = exitCode;
  failure_ = std::move(failure);
  // Emitted last, so that a slot already sees the result and running() as false.
  emit finished();
}

void HelperProcess::cancel() {
  if (!running()) return;
  cancelled_ = true;
  process_->kill();
}

bool HelperProcess::running() const { return !ended_ && process_; }

qint64 HelperProcess::processId() const { return process_ ? process_->processId() : 0; }

// The process object is kept after its end, so remaining output can still be taken until the next
// start().
QByteArray HelperProcess::takeOutput() { return process_ ? process_->readAllStandardOutput() : QByteArray(); }

QByteArray HelperProcess::takeErrorOutput() { return process_ ? process_->readAllStandardError() : QByteArray(); }

void HelperProcess::waitForEnd() {
  // ended_ is true before the first start(), so waiting then returns at once instead of looping
  // with nothing to end it.
  if (ended_) return;
  QEventLoop loop;
  connect(this, &HelperProcess::finished, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace gw
