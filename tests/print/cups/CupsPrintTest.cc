// The real printing path: a private CUPS daemon on a socket of its own with
// a cups-pdf queue as the default printer. The program's printer choice
// finds that queue, a sheet is printed through it, and the PDF the queue
// writes is read back. Skipped, with the reason, where cupsd cannot run.
//
// Built as its own executable so that the CUPS server it names is the only
// one its process ever talks to.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QImage>
#include <QThread>

#include "../PdfPages.h"
#include "../PrintFixtures.h"
#include "ScriptedPrompter.h"
#include "print/PrinterChoice.h"
#include "print/SheetPrinter.h"

namespace gw {
namespace {

const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");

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
    for (const char* folder : {"spool", "cache", "state", "log", "spool/tmp"}) QDir(root_).mkpath(QString::fromLatin1(folder));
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
    daemon_.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), root_ + QStringLiteral("/cupsd.conf"),
                                            QStringLiteral("-s"), root_ + QStringLiteral("/cups-files.conf")});
    if (!daemon_.waitForStarted(10000)) return QStringLiteral("cupsd does not start");
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(socket())) {
      if (daemon_.state() == QProcess::NotRunning || clock.elapsed() > 15000)
        return QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(daemon_.readAll()) + log();
      QThread::msleep(100);
    }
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

TEST(CupsPrintTest, SheetGoesThroughTheDefaultQueue) {
  for (const QString& needed : {QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("/usr/sbin/lpadmin"), kPpd, kBackend})
    if (!QFileInfo::exists(needed)) GTEST_SKIP() << "not installed: " << needed.toStdString();
  if (geteuid() != 0) GTEST_SKIP() << "the cups-pdf backend runs only under a cupsd started by root";

  // Short enough for a socket path.
  QTemporaryDir root(QStringLiteral("/tmp/gwcups-XXXXXX"));
  ASSERT_TRUE(root.isValid());
  PrivateCups cups(root.path());
  const QString why = cups.start();
  if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
  qputenv("CUPS_SERVER", cups.socket().toLocal8Bit());

  ASSERT_EQ(cups.client(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("gwpdf"), QStringLiteral("-E"),
                                                    QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                                                    QStringLiteral("-P"), kPpd}),
            std::nullopt)
      << cups.log().toStdString();
  ASSERT_EQ(cups.client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("gwpdf")}), std::nullopt);

  PrinterChoice printers;
  QPrinter* printer = printers.printer();
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->printerName(), QStringLiteral("gwpdf"));

  QTemporaryDir album;
  test::ListSource source;
  source.folder_ = album.path();
  for (const QString& name : {QStringLiteral("one.png"), QStringLiteral("two.png")}) {
    test::makeImage(album.filePath(name), Qt::blue);
    source.names_ << name;
  }
  source.shown_ = 2;
  SharedValues values;
  // Cells an inch apart, captions well below them, in the queue's dots.
  const int inch = printer->resolution();
  values.print = {true, 1, inch / 2, inch, 0, inch, inch, inch * 2, 5, 5};
  Desktop desktop;
  ScriptedPrompter prompter;
  AppContext context{prompter, desktop, values};
  SheetPrinter sheet(context, source);

  const QString outFolder = cupsPdfFolder();
  const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
  ASSERT_TRUE(sheet.print(printer));
  EXPECT_TRUE(prompter.calls().empty());

  // The queue converts and writes the job in the background.
  QString written;
  QElapsedTimer clock;
  clock.start();
  while (written.isEmpty() && clock.elapsed() < 60000) {
    for (const QFileInfo& file : QDir(outFolder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
      if (file.lastModified() >= started) written = file.filePath();
    if (written.isEmpty()) QThread::msleep(250);
  }
  ASSERT_FALSE(written.isEmpty()) << "no PDF in " << outFolder.toStdString() << "\n" << cups.log().toStdString();
  // The queue's file is removed however the checks end.
  struct Removal {
    QString path;
    ~Removal() { QFile::remove(path); }
  } removal{written};
  QThread::msleep(500);  // let the backend finish the file

  EXPECT_EQ(test::pdfPageCount(written), 1);
  // The queue's PostScript round trip drops the text's character codes, so
  // the page is checked by its pixels: two blue cells side by side, the
  // second one X Spacing (an inch) to the right of the first.
  const QImage page = test::pdfPageImage(written, 1, 72);
  ASSERT_FALSE(page.isNull());
  QRect blue;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (c.blue() > 180 && c.red() < 80 && c.green() < 80) blue |= QRect(x, y, 1, 1);
    }
  ASSERT_FALSE(blue.isEmpty());
  std::vector<int> runStarts;
  bool inside = false;
  for (int x = blue.left(); x <= blue.right(); ++x) {
    const QColor c = page.pixelColor(x, blue.center().y());
    const bool isBlue = c.blue() > 180 && c.red() < 80 && c.green() < 80;
    if (isBlue && !inside) runStarts.push_back(x);
    inside = isBlue;
  }
  ASSERT_EQ(runStarts.size(), 2u);
  EXPECT_NEAR(runStarts[1] - runStarts[0], 72, 2.0);
  // Header and two captions: some text is there.
  const std::vector<test::PdfPage> pages = test::pdfWords(written);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_GE(pages[0].words.size(), 3u);
}

}  // namespace
}  // namespace gw
