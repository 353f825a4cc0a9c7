/*
 * Repeats the current test in a child process under another user and turns the child's outcome
 * into an assertion result. The test binary is copied to a temporary folder that user can enter,
 * the environment is adjusted to match, and setpriv switches the ids before running the copy. The
 * folder is removed on return, so the child has to be finished by then.
 */
#include "Unprivileged.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace gw::test {

namespace {

constexpr int kRunTimeoutMs = 120000;

struct Nobody {
  uid_t uid = 65534;
  gid_t gid = 65534;
};

Nobody nobody() {
  Nobody user;
  // Without such an account the ids keep their defaults of 65534.
  if (const passwd* entry = ::getpwnam("nobody")) {
    user.uid = entry->pw_uid;
    user.gid = entry->pw_gid;
  }
  return user;
}

// Mode 0755: everyone may read and enter or run, only the owner may write.
const QFile::Permissions kOpenToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// Changing the ids alone would leave root's supplementary groups in place, so they are cleared.
// The closing "--" keeps the program's own arguments from being read as options of setpriv.
QStringList asUser(uid_t user, gid_t group) {
  return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(group),
          QStringLiteral("--clear-groups"), QStringLiteral("--")};
}

}  // namespace

bool runningAsRoot() { return ::geteuid() == 0; }

QStringList asNobody() {
  const Nobody user = nobody();
  return asUser(user.uid, user.gid);
}

QString copyForNobody(const QString& program, const QString& folder) {
  QFile::setPermissions(folder, kOpenToAll);
  const QString copy = QDir(folder).absoluteFilePath(QFileInfo(program).fileName());
  // QFile::copy does not overwrite, so an earlier copy has to go first.
  QFile::remove(copy);
  if (!QFile::copy(program, copy)) return {};
  QFile::setPermissions(copy, kOpenToAll);
  return copy;
}

testing::AssertionResult rerunCurrentTestAsNobody() {
  const Nobody user = nobody();
  return rerunCurrentTestAs(user.uid, user.gid);
}

testing::AssertionResult rerunCurrentTestAs(uid_t user, gid_t group) {
  // Null outside a running test, so this may be called only from within one.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
  // No space in the name: it ends up in sanitizer options, which split there.
  QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/glyphwork-unprivileged-XXXXXX"));
  const QString program = copyForNobody(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), folder.path());
  if (program.isEmpty()) return testing::AssertionFailure() << "cannot copy the test program";
  const QString temporary = folder.filePath(QStringLiteral("tmp"));
  QDir().mkdir(temporary);
  // The outer folder stays writable by its owner alone; this inner one is handed over so that the
  // child can create files.
  if (::chown(QFile::encodeName(temporary).constData(), user, group) != 0)
    return testing::AssertionFailure() << "cannot give the user a folder";

  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TMPDIR"), temporary);
  environment.insert(QStringLiteral("HOME"), temporary);
  // This folder belongs to the user who started the tests.
  environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  // A sanitizer dies when it cannot read its suppressions: they travel along.
  QString sanitizer = environment.value(QStringLiteral("LSAN_OPTIONS"));
  static const QRegularExpression suppressions(QStringLiteral("suppressions=([^:]+)"));
  // In "suppressions=/a/lsan.supp:x=1" the capture is "/a/lsan.supp", which is replaced by the
  // path of the copy; the other options stay.
  if (const QRegularExpressionMatch found = suppressions.match(sanitizer); found.hasMatch()) {
    const QString copy = copyForNobody(found.captured(1), folder.path());
    environment.insert(QStringLiteral("LSAN_OPTIONS"), sanitizer.replace(found.captured(1), copy));
  }
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  QStringList command = asUser(user, group);
  command << program << QStringLiteral("--gtest_filter=") + name;
  // The list is passed by reference, so start() sees it after takeFirst has removed "setpriv",
  // whichever argument is evaluated first.
  child.start(command.takeFirst(), command);
  if (!child.waitForFinished(kRunTimeoutMs)) {
    child.kill();
    child.waitForFinished();
    return testing::AssertionFailure() << "the run as another user did not end";
  }
  const QByteArray output = child.readAll();
  // The exit code is not enough: GoogleTest also exits with 0 when the filter matches nothing or
  // the test is skipped. The summary line shows that one test ran and passed.
  if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !output.contains("[  PASSED  ] 1 test."))
    return testing::AssertionFailure() << "as user " << user << " (LSAN_OPTIONS="
                                       << environment.value(QStringLiteral("LSAN_OPTIONS")).toStdString() << "):\n"
                                       << output.toStdString();
  return testing::AssertionSuccess();
}

}  // namespace gw::test
