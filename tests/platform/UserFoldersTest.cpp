// Where the per-user files go when the environment does not say: cron jobs
// and services often run without HOME.

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>

#include "Unprivileged.h"
#include "platform/Paths.h"
#include "platform/SafeReplace.h"

namespace gw {
namespace {

void forgetHome() {
  qunsetenv("HOME");
  qunsetenv("XDG_DATA_HOME");
  qunsetenv("XDG_CONFIG_HOME");
}

TEST(UserFolders, WithoutHomeThePasswordDatabaseGivesTheHome) {
  const passwd* me = ::getpwuid(::geteuid());
  if (me == nullptr) GTEST_SKIP() << "this user is not in the password database";
  forgetHome();
  const QString recorded = QFile::decodeName(me->pw_dir);
  EXPECT_EQ(userHomeFolder(), recorded);
  EXPECT_EQ(userDataFolder(), recorded + QStringLiteral("/.local/share/Glyphwork 95"));
}

TEST(UserFolders, WithoutAnyHomeTheWorkFilesFailClearly) {
  // A user the password database does not know; only root can become one.
  constexpr uid_t kUnknownUser = 54321;
  if (test::runningAsRoot() && ::getpwuid(kUnknownUser) == nullptr) {
    EXPECT_TRUE(test::rerunCurrentTestAs(kUnknownUser, kUnknownUser));
    return;
  }
  if (::getpwuid(::geteuid()) != nullptr) GTEST_SKIP() << "this user has a home in the password database";
  forgetHome();
  EXPECT_EQ(userHomeFolder(), QString());
  EXPECT_EQ(userWorkFile(QStringLiteral("glyphtmp.bmp")), QString()) << "never a file below the root folder";
  EXPECT_EQ(writeBytesSafely(userWorkFile(QStringLiteral("glyphtmp.bmp")), "BM").errorNumber(), err::PathNotFound);
}

}  // namespace
}  // namespace gw
