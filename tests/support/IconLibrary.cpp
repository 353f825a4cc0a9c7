/*
 * Turns icon bytes into a resource-only DLL in two steps: windres compiles a generated script to
 * an object file, and ld links that object. Both tools run inside the target folder, so the script
 * and the arguments can use bare file names. The intermediate files are deleted whether or not the
 * build worked.
 */
#include "IconLibrary.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "TestEnvironment.h"

namespace gw::test {

namespace {

bool run(const QString& program, const QStringList& arguments, const QString& folder, QString* why) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  // waitForFinished also returns false when the program could not be started. The exit code means
  // something only after a normal exit, so the status is tested first.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    if (why) *why = program + ": " + QString::fromLocal8Bit(process.readAll()) + process.errorString();
    return false;
  }
  return true;
}

}  // namespace

QString buildLibrary(const QString& folder, const QList<ResourceIcon>& groups, Machine machine, QString* why,
                     const QString& libraryName, qint64 paddingBytes) {
  const QDir dir(folder);
  dir.mkpath(QStringLiteral("."));
  const bool x64 = machine == Machine::X64;
  const QString tools = x64 ? QStringLiteral("x86_64-w64-mingw32-") : QStringLiteral("i686-w64-mingw32-");
  const QString object = x64 ? QStringLiteral("icons64.o") : QStringLiteral("icons32.o");
  const QString library = !libraryName.isEmpty() ? libraryName
                          : x64                  ? QStringLiteral("icons64.dll")
                                                 : QStringLiteral("icons32.dll");

  QStringList intermediates{QStringLiteral("icons.rc"), object};
  QString script;
  for (int i = 0; i < groups.size(); ++i) {
    // Files are numbered by position, so a group's name never has to serve as a file name: a first
    // group "ZAPP" gives the line ZAPP ICON "group0.ico".
    const QString ico = QStringLiteral("group%1.ico").arg(i);
    writeFile(dir.filePath(ico), groups[i].iconFile);
    intermediates << ico;
    script += groups[i].name + QStringLiteral(" ICON \"") + ico + QStringLiteral("\"\n");
  }
  if (paddingBytes > 0) {
    const QString padding = QStringLiteral("padding.bin");
    writeFile(dir.filePath(padding), QByteArray(qsizetype(paddingBytes), '\x5a'));
    intermediates << padding;
    script += QStringLiteral("PADDING RCDATA \"") + padding + QStringLiteral("\"\n");
  }
  writeFile(dir.filePath(QStringLiteral("icons.rc")), script.toUtf8());
  // When windres fails, ld is not started and why keeps the message of windres. The entry address
  // 0 leaves the DLL without a start routine, as it holds only resources.
  const bool built =
      run(tools + "windres", {"--preprocessor=cpp", "icons.rc", "-O", "coff", "-o", object}, folder, why) &&
      run(tools + "ld", {"--dll", "-e", "0", "-o", library, object}, folder, why);
  for (const QString& file : intermediates) QFile::remove(dir.filePath(file));
  return built ? dir.filePath(library) : QString();
}

}  // namespace gw::test
