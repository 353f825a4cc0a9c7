#include "platform/ContainedRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace gw {

namespace {

constexpr int kOutOfMemory = 3;
constexpr int kWorkThrew = 4;

// Signal handlers can reach only plain flags: the child a stop signal goes
// to while a run forwards them, and, in that child, the stop received.
volatile sig_atomic_t forwardTo = 0;
volatile sig_atomic_t stopReceived = 0;

void forwardSignal(int signal) {
  if (forwardTo > 0) ::kill(pid_t(forwardTo), signal);
}

void noteStop(int signal) { stopReceived = signal; }

void handleStops(void (*handler)(int), struct sigaction* previousInt, struct sigaction* previousTerm) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, previousInt);
  ::sigaction(SIGTERM, &action, previousTerm);
}

// Installs the forwarding handlers for the run and puts the previous ones
// back afterwards.
class StopSignalForwarding {
 public:
  StopSignalForwarding(bool active, pid_t child) : active_(active) {
    if (!active_) return;
    forwardTo = child;
    handleStops(&forwardSignal, &previousInt_, &previousTerm_);
  }
  ~StopSignalForwarding() {
    if (!active_) return;
    ::sigaction(SIGINT, &previousInt_, nullptr);
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
    forwardTo = 0;
  }
  StopSignalForwarding(const StopSignalForwarding&) = delete;
  StopSignalForwarding& operator=(const StopSignalForwarding&) = delete;

 private:
  bool active_;
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

// The address space the process holds now (the first field of statm, in pages).
qint64 currentAddressSpace() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readLine().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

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

// Each message goes as its length (32 bits, big-endian) and its bytes.
void sendMessage(int fd, const QByteArray& message) {
  const quint32 size = quint32(message.size());
  const char length[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
  if (!writeAll(fd, length, 4) || !writeAll(fd, message.constData(), message.size())) throw std::runtime_error("pipe");
}

qsizetype messageSize(const QByteArray& buffer, qsizetype at) {
  return qsizetype(quint32(quint8(buffer[at])) << 24 | quint32(quint8(buffer[at + 1])) << 16 |
                   quint32(quint8(buffer[at + 2])) << 8 | quint32(quint8(buffer[at + 3])));
}

// Takes the whole messages off the front of the buffer. A picture comes as
// one large message: the buffer grows to its size at once and is handed on
// without a copy.
void takeMessages(QByteArray& buffer, const std::function<void(const QByteArray&)>& received) {
  qsizetype at = 0;
  while (buffer.size() - at >= 4) {
    const qsizetype size = messageSize(buffer, at);
    if (buffer.size() - at - 4 < size) {
      if (at == 0 && buffer.capacity() < 4 + size) buffer.reserve(4 + size);
      break;
    }
    if (at == 0 && buffer.size() == 4 + size) {
      buffer.remove(0, 4);
      received(buffer);
      buffer.clear();
      return;
    }
    received(buffer.mid(at + 4, size));
    at += 4 + size;
  }
  buffer.remove(0, at);
}

// SIGINT and SIGTERM are held back from the fork until each side has its
// handlers: one that arrives in between is delivered then, not lost.
void holdStops(bool hold) {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  ::sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &stops, nullptr);
}

[[noreturn]] void runChild(int resultFd, pid_t parent, qint64 addressSpace, const ContainmentOptions& options,
                           const std::function<void(const ContainedRun::Send&)>& work) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(kWorkThrew);  // the parent ended before the line above
  const struct rlimit noCore { 0, 0 };
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (addressSpace > 0) {
    const struct rlimit limit { rlim_t(addressSpace), rlim_t(addressSpace) };
    ::setrlimit(RLIMIT_AS, &limit);
  }
  if (options.forwardStopSignals) {
    handleStops(&noteStop, nullptr, nullptr);
  } else {
    // A stop meant for the program ends the child with it, not halfway on its own.
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGTERM, SIG_IGN);
  }
  if (options.forwardStopSignals) holdStops(false);
  int code = 0;
  try {
    work([resultFd](const QByteArray& message) { sendMessage(resultFd, message); });
  } catch (const std::bad_alloc&) {
    code = kOutOfMemory;
  } catch (...) {
    code = kWorkThrew;
  }
  ::close(resultFd);
  // No destructors or exit handlers: they belong to the parent's objects.
  ::_exit(code);
}

Failure endedBadly(int status, bool timedOut, int timeLimitMs) {
  if (timedOut)
    return Failure::of(
        err::InvalidFileFormat,
        QStringLiteral("Reading the file took too long (over %1 s) and was stopped.").arg(qMax(1, timeLimitMs / 1000)));
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return Failure::of(err::InvalidFileFormat, QStringLiteral("The file could not be read: its reader stopped (%1).")
                                                   .arg(QString::fromLocal8Bit(::strsignal(signal))));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemory)
    return Failure::of(err::OutOfMemory,
                       QStringLiteral("The file could not be read: it needs more memory than one file may take."));
  return Failure::of(err::InvalidFileFormat, QStringLiteral("The file could not be read: its reader failed."));
}

}  // namespace

int ContainedRun::stopRequested() { return int(stopReceived); }

Outcome<QByteArray> ContainedRun::run(const std::function<QByteArray()>& work) const {
  QByteArray result;
  const Status done = runReporting([&work](const Send& send) { send(work()); },
                                   [&result](const QByteArray& message) { result += message; });
  if (!done) return done.failure();
  return result;
}

Status ContainedRun::runReporting(const std::function<void(const Send& send)>& work,
                                  const std::function<void(const QByteArray& message)>& received) const {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return Failure::of(err::OutOfMemory, QString::fromLocal8Bit(std::strerror(errno)));
  const qint64 addressSpace =
      options_.addressSpaceHeadroom > 0 ? currentAddressSpace() + options_.addressSpaceHeadroom : 0;
  const pid_t parent = ::getpid();
  if (options_.forwardStopSignals) holdStops(true);
  const pid_t child = ::fork();
  if (child < 0) {
    if (options_.forwardStopSignals) holdStops(false);
    ::close(fds[0]);
    ::close(fds[1]);
    return Failure::of(err::OutOfMemory, QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (child == 0) {
    ::close(fds[0]);
    runChild(fds[1], parent, addressSpace, options_, work);
  }
  ::close(fds[1]);
  const StopSignalForwarding forwarding(options_.forwardStopSignals, child);
  if (options_.forwardStopSignals) holdStops(false);

  QByteArray buffer;
  QElapsedTimer clock;
  clock.start();
  bool timedOut = false;
  char chunk[1 << 16];
  while (true) {
    int wait = -1;
    if (options_.timeLimitMs > 0) {
      wait = int(qMax<qint64>(0, options_.timeLimitMs - clock.elapsed()));
      if (wait == 0) {
        timedOut = true;
        break;
      }
    }
    struct pollfd readable {
      fds[0], POLLIN, 0
    };
    const int ready = ::poll(&readable, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;
    const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the child closed its end: done or dead
    buffer.append(chunk, got);
    takeMessages(buffer, received);
  }
  ::close(fds[0]);
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return endedBadly(status, timedOut, options_.timeLimitMs);
  if (!buffer.isEmpty()) return endedBadly(status, false, 0);  // a message cut short
  return success();
}

}  // namespace gw
