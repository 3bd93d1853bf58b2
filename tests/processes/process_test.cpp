// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/process_handle.h"
#include "processes/process_start.h"
#include "processes/remove_running_program.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <csignal>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// Long enough for any machine; a wait that never ends fails instead of hanging.
constexpr int kPatienceMs = 30000;

// A file that cannot be opened reads as empty, the same as an empty file. Callers must therefore
// check what they make of the content, as the pid test does.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProcessTest : public ::testing::TestWithParam<bool> {
  protected:
    // The test parameter picks how the handle watches the process: true for openPolling, false for
    // open. Tests of this fixture take their handles from here so that both ways meet the same
    // expectations.
    ProcessHandle openHandle(pid_t pid) const {
        return GetParam() ? ProcessHandle::openPolling(pid) : ProcessHandle::open(pid);
    }
    QTemporaryDir folder;
};

TEST_P(ProcessTest, EndOfOwnChildIsSeenBeforeItIsReaped) {
    const pid_t pid = startProcess(u"/bin/sleep"_s, {u"60"_s}, folder.path());
    ASSERT_GT(pid, 0);
    const ProcessHandle handle = openHandle(pid);
    ASSERT_TRUE(handle.isValid());
    EXPECT_FALSE(handle.hasEnded());
    ::kill(pid, SIGTERM);
    // The child has been signalled but not yet reaped, so it may remain as a zombie that still
    // owns its pid. The wait has to count that as ended; reaping comes last.
    ASSERT_TRUE(handle.waitForEnd(kPatienceMs));
    EXPECT_TRUE(handle.hasEnded());
    ::waitpid(pid, nullptr, 0);
}

TEST_P(ProcessTest, WaitsForAProcessThatIsNotOurChild) {
    // The shell starts sleep in the background and ends: sleep is then
    // nobody's child of ours.
    const pid_t shell =
        startProcess(u"/bin/sh"_s, {u"-c"_s, u"sleep 60 & echo $! > pid"_s}, folder.path());
    ASSERT_GT(shell, 0);
    ::waitpid(shell, nullptr, 0);
    // The shell has been waited for, so its echo has finished writing. trimmed() drops the
    // newline, and a missing or empty file gives 0, which the next check stops before kill() could
    // signal the test's own process group.
    const pid_t grandchild = readFile(folder.filePath(u"pid"_s)).trimmed().toInt();
    ASSERT_GT(grandchild, 0);
    const ProcessHandle handle = openHandle(grandchild);
    ASSERT_TRUE(handle.isValid());
    EXPECT_FALSE(handle.hasEnded());
    ::kill(grandchild, SIGTERM);
    ASSERT_TRUE(handle.waitForEnd(kPatienceMs));
    EXPECT_TRUE(handle.hasEnded());
}

INSTANTIATE_TEST_SUITE_P(PidfdAndPolling, ProcessTest, ::testing::Bool());

TEST(ProcessHandle, NoProcessMeansNothingToWaitFor) {
    // -1 is what startProcess returns on failure, so a failed start can go straight into open():
    // the handle is invalid, counts as ended and its wait succeeds.
    for (const pid_t pid : {-1, 0}) {
        const ProcessHandle handle = ProcessHandle::open(pid);
        EXPECT_FALSE(handle.isValid());
        EXPECT_TRUE(handle.hasEnded());
        EXPECT_TRUE(handle.waitForEnd(kPatienceMs));
    }
}

TEST(StartProcess, ArgumentsArriveUnchangedInTheWorkingFolder) {
    QTemporaryDir folder;
    const QString text = QStringLiteral("/u/tmp/a b  \"c\" $HOME;x");
    // After the -c script, "sh" becomes $0 and text becomes $1. The relative name "out" shows the
    // working folder.
    const pid_t pid = startProcess(
        u"/bin/sh"_s, {u"-c"_s, u"printf %s \"$1\" > out"_s, u"sh"_s, text}, folder.path());
    ASSERT_GT(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(readFile(folder.filePath(u"out"_s)), text.toUtf8());
}

TEST(StartProcess, MissingOrNonExecutableProgramIsNotStarted) {
    QTemporaryDir folder;
    EXPECT_EQ(startProcess(folder.filePath(u"missing"_s), {}, folder.path()), -1);
    QFile plain(folder.filePath(u"plain"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // The script line is valid; only the missing execute permission can refuse this file.
    plain.write("#!/bin/sh\n");
    plain.close();
    EXPECT_EQ(startProcess(plain.fileName(), {}, folder.path()), -1);
}

}  // namespace
}  // namespace platform

// The name of the running program's copy is shared by every uninstaller of
// the user: a file another run has put there meanwhile is left alone.
TEST(RemoveRunningProgram, RemovesTheNameOnlyWhileItNamesTheRunningProgram) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ours = folder.filePath(QStringLiteral("ours.bin"));
    // AT_SYMLINK_FOLLOW links the executable itself rather than the /proc symlink, so "ours" is a
    // second name of the running file.
    ASSERT_EQ(::linkat(AT_FDCWD, "/proc/self/exe", AT_FDCWD, QFile::encodeName(ours).constData(),
                       AT_SYMLINK_FOLLOW), 0)
        << "the temporary folder lies on another file system than the test";
    const QString other = folder.filePath(QStringLiteral("other.bin"));
    // Same bytes but a different inode, so comparing content would not tell the two apart.
    ASSERT_TRUE(QFile::copy(ours, other));

    EXPECT_FALSE(platform::removeRunningProgram(other));
    EXPECT_TRUE(QFile::exists(other)) << "a copy that is not the running program";
    EXPECT_TRUE(platform::removeRunningProgram(ours));
    EXPECT_FALSE(QFile::exists(ours));
    EXPECT_FALSE(platform::removeRunningProgram(ours)) << "already gone";
}
