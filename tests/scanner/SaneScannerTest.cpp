// The SANE scanner against SANE's own virtual "test" scanner.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>
#include <QSet>
#include <functional>
#include <optional>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScannerTestSupport.h"
#include "icons/scanner/SaneScanner.h"

namespace gw {
namespace {

using test::SaneTestScanner;

QList<ScanOption> withOptions(QList<ScanOption> options, const QList<ScanOption>& more) {
  options.append(more);
  return options;
}

struct ScanEnd {
  bool scanned = false;
  int number = 0;
  QString text;
};

// The bytes work gives, made in a forked child of this test; nullopt when
// the child outlasts timeLimitMs (it is killed) or dies. The work touches
// only SANE, whose threads it starts itself.
std::optional<QByteArray> inForkedChild(const std::function<QByteArray()>& work, int timeLimitMs) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const QByteArray bytes = work();
    for (qsizetype at = 0; at < bytes.size();) {
      const ssize_t written = ::write(fds[1], bytes.constData() + at, size_t(bytes.size() - at));
      if (written <= 0) ::_exit(1);
      at += written;
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  QByteArray bytes;
  bool timedOut = false;
  while (true) {
    struct pollfd readable {
      fds[0], POLLIN, 0
    };
    const int ready = ::poll(&readable, 1, timeLimitMs);
    if (ready == 0) {
      timedOut = true;
      break;
    }
    char chunk[4096];
    const ssize_t got = ready > 0 ? ::read(fds[0], chunk, sizeof chunk) : -1;
    if (got <= 0) break;
    bytes.append(chunk, got);
  }
  ::close(fds[0]);
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return bytes;
}

// SANE's test backend cancels its reader thread asynchronously, and a
// cancel that lands while that thread holds the allocator's lock deadlocks
// the process (the backend's fault; about one scan in ten that fails at its
// first read). So a failing scan runs in a child of its own, tried again if
// the child hangs.
ScanEnd scanInChild(const QList<ScanOption>& options, const QString& device) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<QByteArray> answer = inForkedChild(
        [&] {
          SaneScanner scanner(options);
          const Outcome<QImage> image = scanner.scan(device, {});
          QByteArray bytes;
          QDataStream out(&bytes, QIODevice::WriteOnly);
          out << image.ok() << qint32(image.ok() ? 0 : image.errorNumber())
              << (image.ok() ? QString() : image.failure().text);
          return bytes;
        },
        10000);
    if (!answer) continue;
    ScanEnd end;
    QDataStream in(*answer);
    qint32 number = 0;
    in >> end.scanned >> number >> end.text;
    end.number = number;
    return end;
  }
  ADD_FAILURE() << "the scan hung three times";
  return {};
}

TEST(SaneScanner, ListsTheVirtualScanners) {
  const SaneTestScanner sane;
  SaneScanner scanner;
  const Outcome<QList<ScannerSource>> sources = scanner.sources();
  ASSERT_TRUE(sources.ok()) << sources.failure().text.toStdString();
  ASSERT_EQ(sources->size(), 2);
  EXPECT_EQ(sources->at(0).name, QStringLiteral("test:0"));
  EXPECT_EQ(sources->at(1).name, QStringLiteral("test:1"));
  EXPECT_EQ(sources->at(0).displayText(), QStringLiteral("Noname frontend-tester (test:0)"));
}

TEST(SaneScanner, ScansTheSamePictureInEveryTransferForm) {
  const SaneTestScanner sane;
  const QList<ScanOption> colour = SaneTestScanner::options();
  SaneScanner plain(colour);
  int calls = 0;
  int lastPercent = -2;
  const Outcome<QImage> reference = plain.scan(QStringLiteral("test:0"), [&](int percent) {
    ++calls;
    EXPECT_GE(percent, lastPercent);
    lastPercent = percent;
    return true;
  });
  ASSERT_TRUE(reference.ok()) << reference.failure().text.toStdString();
  EXPECT_EQ(reference->size(), QSize(157, 196));  // 80 x 100 mm at 50 dpi
  EXPECT_GT(calls, 0);
  // A pattern, not a plain picture.
  QSet<QRgb> colours;
  for (int y = 0; y < reference->height(); y += 3) colours.insert(reference->pixel(78, y));
  EXPECT_GT(colours.size(), 2);

  struct Form {
    const char* name;
    QList<ScanOption> options;
  };
  const Form forms[] = {
      {"three pass", {{"three-pass", true}}},
      {"small reads", {{"read-limit", true}, {"read-limit-size", 1000}}},
  };
  for (const Form& form : forms) {
    SaneScanner scanner(withOptions(colour, form.options));
    const Outcome<QImage> image = scanner.scan(QStringLiteral("test:0"), {});
    ASSERT_TRUE(image.ok()) << form.name << ": " << image.failure().text.toStdString();
    EXPECT_EQ(*image, *reference) << form.name;
  }
}

TEST(SaneScanner, GreyAndLineArtScansOfPlainPictures) {
  const SaneTestScanner sane;
  struct Plain {
    QList<ScanOption> options;
    QRgb expected;
  };
  const Plain cases[] = {
      {{{"mode", QStringLiteral("Gray")}, {"depth", 1}, {"test-picture", QStringLiteral("Solid black")}},
       qRgb(0, 0, 0)},
      {{{"mode", QStringLiteral("Gray")}, {"depth", 8}, {"test-picture", QStringLiteral("Solid white")}},
       qRgb(255, 255, 255)},
      {{{"mode", QStringLiteral("Color")}, {"test-picture", QStringLiteral("Solid white")}}, qRgb(255, 255, 255)},
      {{{"mode", QStringLiteral("Color")}, {"depth", 16}, {"test-picture", QStringLiteral("Solid white")}},
       qRgb(255, 255, 255)},
  };
  for (const Plain& c : cases) {
    QList<ScanOption> options = c.options;
    options.append({"resolution", 25});
    SaneScanner scanner(options);
    const Outcome<QImage> image = scanner.scan(QStringLiteral("test:1"), {});
    ASSERT_TRUE(image.ok()) << image.failure().text.toStdString();
    EXPECT_EQ(image->size(), QSize(78, 98));
    EXPECT_EQ(image->pixel(0, 0), c.expected);
    EXPECT_EQ(image->pixel(77, 97), c.expected);
  }
}

TEST(SaneScanner, FailuresCarryTheScannerNumbers) {
  const SaneTestScanner sane;
  struct FailureCase {
    const char* readResult;
    int number;
  };
  const FailureCase cases[] = {
      {"SANE_STATUS_DEVICE_BUSY", err::ScannerBusy},
      {"SANE_STATUS_CANCELLED", err::ScanCancelled},
      {"SANE_STATUS_JAMMED", err::ScannerFailure},
      {"SANE_STATUS_IO_ERROR", err::ScannerFailure},
  };
  for (const FailureCase& c : cases) {
    const ScanEnd end =
        scanInChild(withOptions(SaneTestScanner::options(), {{"read-return-value", QString::fromLatin1(c.readResult)}}),
                    QStringLiteral("test:0"));
    ASSERT_FALSE(end.scanned) << c.readResult;
    EXPECT_EQ(end.number, c.number) << c.readResult;
    EXPECT_FALSE(end.text.isEmpty());
  }

  SaneScanner scanner(SaneTestScanner::options());
  const Outcome<QImage> missing = scanner.scan(QStringLiteral("test:9"), {});
  EXPECT_EQ(missing.errorNumber(), err::ScannerFailure);
  EXPECT_EQ(missing.failure().text, QStringLiteral("The scanner \"test:9\" cannot be found."));
}

TEST(SaneScanner, CancellingFromTheProgressStopsTheScan) {
  const SaneTestScanner sane;
  SaneScanner scanner(SaneTestScanner::options());
  int calls = 0;
  const Outcome<QImage> image = scanner.scan(QStringLiteral("test:0"), [&](int) {
    ++calls;
    return false;
  });
  EXPECT_EQ(image.errorNumber(), err::ScanCancelled);
  EXPECT_GE(calls, 1);
}

TEST(SaneScanner, WithoutANameScansTheFirstScanner) {
  const SaneTestScanner sane;
  SaneScanner scanner(SaneTestScanner::options());
  const Outcome<QImage> image = scanner.scan(QString(), {});
  ASSERT_TRUE(image.ok()) << image.failure().text.toStdString();
  EXPECT_EQ(image->size(), QSize(157, 196));
}

}  // namespace
}  // namespace gw
