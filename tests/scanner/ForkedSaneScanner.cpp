#include "ForkedSaneScanner.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDebug>
#include <QIODevice>
#include <cerrno>
#include <functional>
#include <optional>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gw::test {
namespace {

// The first try and up to three more (about one failing scan in fifteen
// hangs); a scan of the virtual scanner takes some tens of milliseconds.
constexpr int kAttempts = 4;
constexpr int kTimeLimitMs = 5000;

bool writeAll(int fd, const QByteArray& bytes) {
  for (qsizetype at = 0; at < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
    if (written <= 0) return false;
    at += written;
  }
  return true;
}

// Everything the child writes until it closes the pipe, or nullopt when it
// is not done within the deadline.
std::optional<QByteArray> readUntilClosed(int fd, const QDeadlineTimer& deadline) {
  QByteArray bytes;
  for (;;) {
    struct pollfd readable {
      fd, POLLIN, 0
    };
    const int ready = ::poll(&readable, 1, int(deadline.remainingTime()));
    if (ready == 0) return std::nullopt;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    char chunk[4096];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(chunk, got);
  }
}

// The bytes work gives, made in a forked child; nullopt when the child
// outlasts the time limit (it is killed) or dies.
std::optional<QByteArray> inForkedChild(const std::function<QByteArray()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(fds[0]);
    ::_exit(writeAll(fds[1], work()) ? 0 : 1);
  }
  ::close(fds[1]);
  const std::optional<QByteArray> bytes = readUntilClosed(fds[0], QDeadlineTimer(kTimeLimitMs));
  ::close(fds[0]);
  if (!bytes) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!bytes || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return bytes;
}

// The outcome and the percents the progress was told, as the child sends
// them.
QByteArray scanAnswer(const Outcome<QImage>& image, const QList<qint32>& told) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << image.ok() << told;
  if (image.ok())
    out << *image;
  else
    out << qint32(image.failure().number) << image.failure().text;
  return bytes;
}

Outcome<QImage> readAnswer(const QByteArray& bytes, QList<qint32>& told) {
  QDataStream in(bytes);
  bool scanned = false;
  in >> scanned >> told;
  if (scanned) {
    QImage image;
    in >> image;
    return image;
  }
  qint32 number = 0;
  QString text;
  in >> number >> text;
  return Failure::of(number, text);
}

}  // namespace

ForkedSaneScanner::ForkedSaneScanner(QList<ScanOption> options) : options_(std::move(options)) {}

Outcome<QList<ScannerSource>> ForkedSaneScanner::sources() { return SaneScanner(options_).sources(); }

Outcome<QImage> ForkedSaneScanner::scan(const QString& deviceName, const ScanProgress& progress) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::optional<QByteArray> answer = inForkedChild([&] {
      QList<qint32> told;
      ScanProgress recording;
      if (progress)
        recording = [&](int percent) {
          told.append(percent);
          return progress(percent);
        };
      return scanAnswer(SaneScanner(options_).scan(deviceName, recording), told);
    });
    if (!answer) {
      qWarning("A scan through SANE's test backend hung or died; trying it again.");
      continue;
    }
    QList<qint32> told;
    Outcome<QImage> image = readAnswer(*answer, told);
    if (progress)
      for (const qint32 percent : told) progress(percent);
    return image;
  }
  ADD_FAILURE() << "the scan of \"" << deviceName.toStdString() << "\" hung " << kAttempts << " times";
  return Failure::of(err::ScannerFailure, QStringLiteral("The scan hung."));
}

}  // namespace gw::test
