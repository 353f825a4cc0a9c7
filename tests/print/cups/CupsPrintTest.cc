// The real printing path: a private CUPS daemon on a socket of its own with
// cups-pdf queues at 300 and 600 dpi. The program finds the system's
// default queue at each job, sheets are printed through it, and the PDFs
// the queues write are read back from their pixels. Where cupsd cannot run
// (cups-pdf needs a daemon started by root), the same sheets go through
// PDF printers at the same resolutions, so an overlap is caught anyway.
//
// Built as its own executable so that the CUPS server it starts is the only
// one its process ever talks to.

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>
#include <map>
#include <optional>
#include <variant>

#include "../PdfPages.h"
#include "../PrintFixtures.h"
#include "../SheetPixels.h"
#include "ScriptedPrompter.h"
#include "print/PreviewPage.h"
#include "print/PrintCommands.h"
#include "print/PrintPreviewWindow.h"
#include "print/PrinterChoice.h"
#include "print/PrinterResolution.h"
#include "print/SheetPrinter.h"

namespace gw {
namespace {

const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
constexpr int kReadBackDpi = 150;

// Waits for a condition, looking every 50 ms, for at most timeoutMs.
template <class Condition>
bool waitFor(Condition done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QThread::msleep(50);
  }
  return true;
}

// A cupsd of its own, stopped by its process id when the test ends.
class PrivateCups {
 public:
  explicit PrivateCups(const QString& root) : root_(root) {}
  ~PrivateCups() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.terminate();
    if (!daemon_.waitForFinished(10000)) {
      daemon_.kill();
      daemon_.waitForFinished(5000);
    }
  }

  QString socket() const { return root_ + QStringLiteral("/cups.sock"); }

  // Empty when the daemon runs, else why not.
  QString start() {
    for (const char* folder : {"spool", "cache", "state", "log", "spool/tmp"})
      QDir(root_).mkpath(QString::fromLatin1(folder));
    writeConf(QStringLiteral("cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                             "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                             "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n")
                  .arg(socket()));
    writeConf(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/spool/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\n")
                  .arg(root_));
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.start(QStringLiteral("cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), root_ + QStringLiteral("/cupsd.conf"),
                   QStringLiteral("-s"), root_ + QStringLiteral("/cups-files.conf")});
    if (!daemon_.waitForStarted(10000)) return QStringLiteral("cupsd does not start");
    if (!waitFor([this] { return QFileInfo::exists(socket()) || daemon_.state() == QProcess::NotRunning; }, 15000) ||
        daemon_.state() == QProcess::NotRunning)
      return QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(daemon_.readAll()) + log();
    return {};
  }

  // Runs a CUPS client against this daemon; its output when it fails.
  std::optional<QString> client(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      return std::nullopt;
    return QString::fromLocal8Bit(process.readAll());
  }

  // A cups-pdf queue whose default resolution is dpi.
  std::optional<QString> addQueue(const QString& name, int dpi) {
    return client(QStringLiteral("lpadmin"),
                  {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                   QStringLiteral("-P"), kPpd, QStringLiteral("-o"), QStringLiteral("Resolution=%1dpi").arg(dpi)});
  }

  QString log() const {
    QFile file(root_ + QStringLiteral("/log/error_log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
  }

 private:
  void writeConf(const QString& name, const QString& text) {
    QFile file(root_ + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  }

  QString root_;
  QProcess daemon_;
};

// cups-pdf writes into ~/PDF of the user who printed, by the password file.
QString cupsPdfFolder() {
  const passwd* user = getpwuid(getuid());
  return user ? QString::fromLocal8Bit(user->pw_dir) + QStringLiteral("/PDF") : QString();
}

// The newest job of this daemon and its state.
std::pair<int, ipp_jstate_t> newestJob() {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::pair<int, ipp_jstate_t> newest{0, IPP_JSTATE_PENDING};
  for (int i = 0; i < count; ++i)
    if (jobs[i].id > newest.first) newest = {jobs[i].id, jobs[i].state};
  cupsFreeJobs(count, jobs);
  return newest;
}

// Where a sheet job goes: the system's printers as a private CUPS has
// them, or, without one, PDF printers standing in for them.
class SheetTarget {
 public:
  virtual ~SheetTarget() = default;
  // A printer at dpi (added the first time) becomes the system default.
  virtual void makeDefault(int dpi) = 0;
  // The PDF of the job printed last (a copy in folder), or why there is none.
  virtual std::variant<QString, std::string> takePrinted(const QString& folder) = 0;
  virtual void attach(PrinterChoice& printers) = 0;
};

class CupsTarget : public SheetTarget {
 public:
  explicit CupsTarget(PrivateCups& cups) : cups_(cups), lastJob_(newestJob().first) {}
  // The next test starts from a system without printers.
  ~CupsTarget() override {
    for (const auto& [dpi, added] : added_)
      cups_.client(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queueName(dpi)});
  }
  void makeDefault(int dpi) override {
    const QString name = queueName(dpi);
    if (!added_.count(dpi)) {
      ASSERT_EQ(cups_.addQueue(name, dpi), std::nullopt) << cups_.log().toStdString();
      added_[dpi] = true;
    }
    ASSERT_EQ(cups_.client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}), std::nullopt);
  }
  std::variant<QString, std::string> takePrinted(const QString& folder) override {
    // The job's file is whole once the queue calls the job completed; it
    // is the one cups-pdf labels with this daemon's job number.
    std::pair<int, ipp_jstate_t> job{0, IPP_JSTATE_PENDING};
    const bool ended = waitFor(
        [&] {
          job = newestJob();
          return job.first > lastJob_ && job.second >= IPP_JSTATE_STOPPED;
        },
        60000);
    if (!ended) return "no job ended\n" + cups_.log().toStdString();
    lastJob_ = job.first;
    if (job.second != IPP_JSTATE_COMPLETED)
      return "job " + std::to_string(job.first) + " failed\n" + cups_.log().toStdString();
    const QString suffix = QStringLiteral("job_%1.pdf").arg(job.first);
    QString written;
    waitFor(
        [&] {
          for (const QFileInfo& file : QDir(cupsPdfFolder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            if (file.fileName().endsWith(suffix) && file.lastModified() >= started_) written = file.filePath();
          return !written.isEmpty();
        },
        10000);
    if (written.isEmpty()) return "no " + suffix.toStdString() + " in " + cupsPdfFolder().toStdString();
    const QString copy = QDir(folder).filePath(suffix);
    QFile::copy(written, copy);
    QFile::remove(written);
    return copy;
  }
  void attach(PrinterChoice&) override {}

 private:
  static QString queueName(int dpi) { return QStringLiteral("gw%1").arg(dpi); }
  PrivateCups& cups_;
  std::map<int, bool> added_;
  int lastJob_;
  QDateTime started_ = QDateTime::currentDateTime().addSecs(-1);
};

class PdfFileTarget : public SheetTarget {
 public:
  explicit PdfFileTarget(const QString& folder) : folder_(folder) {}
  void makeDefault(int dpi) override { dpi_ = dpi; }
  std::variant<QString, std::string> takePrinted(const QString&) override {
    if (jobs_ == 0 || !QFileInfo::exists(path(jobs_))) return std::string("nothing printed");
    return path(jobs_);
  }
  void attach(PrinterChoice& printers) override {
    printers.setSystemPrinters([this]() -> std::unique_ptr<QPrinter> {
      if (dpi_ == 0) return nullptr;
      // A4 with the few millimetres of margin a real queue has.
      auto printer = test::pdfPrinter(path(++jobs_), dpi_);
      printer->setPageLayout(
          QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter));
      return printer;
    });
  }

 private:
  QString path(int job) const { return QDir(folder_).filePath(QStringLiteral("job%1.pdf").arg(job)); }
  QString folder_;
  int dpi_ = 0;
  int jobs_ = 0;
};

// The private CUPS of this process, started on first use (libcups keeps
// the first server it talks to, so there is one a process); null with the
// reason when none can run here.
std::pair<PrivateCups*, QString> processCups() {
  // Short enough for a socket path.
  static QTemporaryDir root(QStringLiteral("/tmp/gwcups-XXXXXX"));
  static std::unique_ptr<PrivateCups> cups;
  static QString why = [] {
    for (const QString& needed :
         {QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("/usr/sbin/lpadmin"), kPpd, kBackend})
      if (!QFileInfo::exists(needed)) return QStringLiteral("not installed: ") + needed;
    if (geteuid() != 0) return QStringLiteral("the cups-pdf backend runs only under a cupsd started by root");
    cups = std::make_unique<PrivateCups>(root.path());
    const QString failed = cups->start();
    if (failed.isEmpty()) qputenv("CUPS_SERVER", cups->socket().toLocal8Bit());
    return failed;
  }();
  return {why.isEmpty() ? cups.get() : nullptr, why};
}

// A private CUPS where one can run, else PDF printers.
class CupsPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto [cups, why] = processCups();
    if (cups) {
      target_ = std::make_unique<CupsTarget>(*cups);
    } else {
      std::cout << "No private CUPS (" << why.toStdString() << "): printing through PDF printers instead\n";
      target_ = std::make_unique<PdfFileTarget>(out_.path());
    }
    target_->attach(printers);
    source.folder_ = album_.path();
    source.names_ = test::makeSheetAlbum(album_.path());
    source.shown_ = source.names_.size();
    commands.setScreenTwips(15, 15);
  }

  // The sheet of the last job read back; no problems means nothing on it
  // is drawn over anything. Its cell side in inches.
  double checkPrintedSheet(int dpi) {
    const auto printed = target_->takePrinted(out_.path());
    if (const auto* why = std::get_if<std::string>(&printed)) {
      ADD_FAILURE() << *why;
      return 0;
    }
    const QString pdf = std::get<QString>(printed);
    EXPECT_EQ(test::pdfPageCount(pdf), 1);
    const test::SheetPixels sheet = test::readSheet(test::pdfPageImage(pdf, 1, kReadBackDpi), kReadBackDpi);
    EXPECT_EQ(test::overlapsOn(sheet, test::kSheetEntries - 1, test::kTextEntry), QStringList()) << dpi << " dpi";
    return test::cellInches(sheet);
  }

  QTemporaryDir album_;
  QTemporaryDir out_;
  std::unique_ptr<SheetTarget> target_;
  SharedValues values;
  Desktop desktop;
  ScriptedPrompter prompter;
  AppContext context{prompter, desktop, values};
  PrinterChoice printers;
  test::ListSource source;
  PrintCommands commands{context, printers, source};
};

TEST_F(CupsPrintTest, EachQueueGetsASheetFittedToItsResolution) {
  // One run, the default queue changed between the jobs; nothing stored.
  std::map<int, double> cellInches;
  for (int dpi : {300, 600}) {
    SCOPED_TRACE(dpi);
    target_->makeDefault(dpi);
    const std::shared_ptr<QPrinter> printer = printers.printerForJob();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printerDotsPerInch(*printer), dpi);
    EXPECT_EQ(commands.layoutFor(printer.get()).cellSize, QSize(dpi / 3, dpi / 3));
    commands.printSheet();
    EXPECT_TRUE(prompter.calls().empty()) << prompter.lastCall().text.toStdString();
    cellInches[dpi] = checkPrintedSheet(dpi);
  }
  EXPECT_NEAR(cellInches[300], 1.0 / 3, 1.5 / kReadBackDpi);
  EXPECT_NEAR(cellInches[300], cellInches[600], 1.0 / kReadBackDpi);
  EXPECT_EQ(values.print.xSpacing, 0);
}

TEST_F(CupsPrintTest, APrinterThatAppearsWhileTheProgramRunsTakesTheNextJob) {
  commands.printSheet();
  ASSERT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("PRINT ERROR"));
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("Unable to open default printer"));

  target_->makeDefault(600);
  commands.printSheet();
  EXPECT_EQ(prompter.calls().size(), 1u);
  EXPECT_NEAR(checkPrintedSheet(600), 1.0 / 3, 1.5 / kReadBackDpi);
}

TEST_F(CupsPrintTest, PreviewShowsTheQueuesResolutionAndThePictureAtItsPrintedSize) {
  target_->makeDefault(300);
  QImage picture(300, 225, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Neither queue's A4 is a paper the preview knows: it asks.
  prompter.type(QStringLiteral("8.27")).type(QStringLiteral("11.69"));
  PrintPreviewWindow preview(context, printers, picture);
  preview.setScreenTwips(15, 15);
  ASSERT_TRUE(preview.load());
  EXPECT_EQ(preview.resolutionLabel()->text(), QStringLiteral("300"));
  // 300 dots are an inch of the 8.27 the page stands for.
  EXPECT_NEAR(preview.page()->imageRect().width() / preview.page()->width(), 1.0 / 8.27, 0.01);
  EXPECT_NEAR(double(preview.page()->height()) / preview.page()->width(), 11.69 / 8.27, 0.01);
}

TEST_F(CupsPrintTest, GivenLayoutIsPrintedInTheQueuesDots) {
  target_->makeDefault(300);
  const std::shared_ptr<QPrinter> printer = printers.printerForJob();
  ASSERT_NE(printer, nullptr);
  fitToDeviceResolution(*printer);
  // Cells an inch apart, captions well below them, in the queue's dots.
  const int inch = printer->resolution();
  EXPECT_EQ(inch, 300);
  values.print = {true, 1, inch / 2, inch, 0, inch, inch, inch * 2, 5, 5};
  SheetPrinter printing(context, source);
  ASSERT_TRUE(printing.print(printer.get(),
                             fitSheetLayout(values.print, LayoutChoice::all(), sheetDeviceOf(*printer, 15, 15))));

  const auto printed = target_->takePrinted(out_.path());
  ASSERT_TRUE(std::holds_alternative<QString>(printed)) << std::get<std::string>(printed);
  const QImage page = test::pdfPageImage(std::get<QString>(printed), 1, 72);
  ASSERT_FALSE(page.isNull());
  // The queue's PostScript round trip drops the text's character codes, so
  // the page is checked by its pixels: the first row's cells an inch (72
  // pixels) apart.
  const test::SheetPixels sheet = test::readSheet(page, 72);
  ASSERT_GE(sheet.cells.size(), 2u);
  EXPECT_NEAR(sheet.cells[1].left() - sheet.cells[0].left(), 72, 2.0);
  EXPECT_NEAR(sheet.cells[0].top(), 72 + printer->pageRect(QPrinter::Point).top(), 2.0);
}

}  // namespace
}  // namespace gw
