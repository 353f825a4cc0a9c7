#include "PrintFixtures.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>

#include "TestEnvironment.h"
#include "icons/IconFile.h"

namespace gw::test {

std::unique_ptr<QPrinter> pdfPrinter(const QString& path, int dotsPerInch) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setResolution(dotsPerInch);
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  return printer;
}

QString makeImage(const QString& path, const QColor& color, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  QDir().mkpath(QFileInfo(path).absolutePath());
  image.save(path, "PNG");
  return path;
}

QString makeIcon(const QString& path, const QColor& color) {
  QImage picture(32, 32, QImage::Format_RGB32);
  picture.fill(color);
  QImage mask(32, 32, QImage::Format_RGB32);
  mask.fill(Qt::black);
  return writeFile(path, encodeIcon4WithMask(picture, mask));
}

QString makeLibrary(const QString& folder, const QString& name, int count) {
  QDir().mkpath(folder);
  QString script;
  for (int i = 0; i < count; ++i) {
    const QString ico = QStringLiteral("g%1.ico").arg(i);
    makeIcon(QDir(folder).filePath(ico), Qt::red);
    script += QStringLiteral("%1 ICON \"%2\"\n").arg(i + 1).arg(ico);
  }
  writeFile(QDir(folder).filePath(QStringLiteral("icons.rc")), script.toUtf8());
  auto run = [&folder](const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  };
  if (!run(QStringLiteral("x86_64-w64-mingw32-windres"),
           {QStringLiteral("--preprocessor=cpp"), QStringLiteral("icons.rc"), QStringLiteral("-O"),
            QStringLiteral("coff"), QStringLiteral("-o"), QStringLiteral("icons.o")}))
    return {};
  if (!run(QStringLiteral("x86_64-w64-mingw32-ld"), {QStringLiteral("--dll"), QStringLiteral("-e"), QStringLiteral("0"),
                                                    QStringLiteral("-o"), name, QStringLiteral("icons.o")}))
    return {};
  return QDir(folder).filePath(name);
}

}  // namespace gw::test
