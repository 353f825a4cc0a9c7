#pragma once
// Tests of permissions mean nothing to root, who may write anything. When the
// tests run as root (as CI runs them), such a test runs again as the user
// nobody, alone, in a child process started through setpriv.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <QString>
#include <QStringList>

namespace gw::test {

bool runningAsRoot();

// The command that runs a program as nobody: setpriv and its options, to be
// followed by the program and its arguments.
QStringList asNobody();

// A copy of the program in folder, where nobody can run it (the build tree
// may lie in a folder only root can enter); folder is opened to everyone.
QString copyForNobody(const QString& program, const QString& folder);

// Runs the running test again as the user and group given (only root can),
// with a folder of its own for temporary files; succeeds when it ran and
// passed there.
testing::AssertionResult rerunCurrentTestAs(uid_t user, gid_t group);
testing::AssertionResult rerunCurrentTestAsNobody();

}  // namespace gw::test

// At the start of a test of permissions: as root, the test is run again as
// nobody and its result stands for this one.
#define GW_RUN_UNPRIVILEGED()                          \
  if (gw::test::runningAsRoot()) {                     \
    EXPECT_TRUE(gw::test::rerunCurrentTestAsNobody()); \
    return;                                            \
  }
