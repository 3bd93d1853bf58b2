// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native_path.h"
#include "platform/profile_file.h"
#include "platform/read_lease.h"
#include "platform/registry.h"
#include "platform/registry_error.h"
#include "registry_test_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace platform {
namespace {

using kobaru::testing::RegistryTestFolder;

// Gives an empty array when the file cannot be opened.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the helper program to its end and returns its exit code, or -1 when it crashed, so that a
// crash cannot pass for the expected 0. The wait is checked with EXPECT because gtest's ASSERT
// macros work only in functions that return void.
int runHelper(const QStringList& arguments) {
    QProcess helper;
    helper.start(QStringLiteral(KOBARU_TEST_HELPER), arguments);
    EXPECT_TRUE(helper.waitForFinished(60000));
    return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
}

TEST(SecondProcess, TwoWritersOfDifferentKeysLoseNothing) {
    RegistryTestFolder folder;
    constexpr int kCount = 150;
    QProcess writers[2];
    const QString prefixes[2] = {QStringLiteral("First"), QStringLiteral("Second")};
    // Both helpers are running before either is told to go; otherwise the first could be done
    // before the second had started, and their writes would never overlap.
    for (int w = 0; w < 2; ++w) {
        writers[w].start(QStringLiteral(KOBARU_TEST_HELPER),
                         {QStringLiteral("write-keys"), prefixes[w], QString::number(kCount)});
        ASSERT_TRUE(writers[w].waitForStarted());
    }
    for (QProcess& writer : writers) {  // both go at once
        writer.write("go\n");
        ASSERT_TRUE(writer.waitForBytesWritten());
        writer.closeWriteChannel();
    }
    for (QProcess& writer : writers) {
        ASSERT_TRUE(writer.waitForFinished(120000));
        EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }

    // Read back only after both writers have ended. Each prefix should have the keys 0 to 149, and
    // the value "n" of each key equals its number, so a key lost to the other writer's save shows
    // up by name.
    Registry registry;
    for (const QString& prefix : prefixes) {
        for (int i = 0; i < kCount; ++i) {
            const std::optional<RegistryKey> key =
                registry.openKey(RegistryRoot::CurrentUser, prefix + u'\\' + QString::number(i));
            ASSERT_TRUE(key) << prefix.toStdString() << " " << i;
            EXPECT_EQ(key->readInteger(QStringLiteral("n")), i);
        }
    }
}

TEST(SecondProcess, RegistryWriteFailingMidwayLeavesTheFileAsItWas) {
    RegistryTestFolder folder;
    Registry registry;
    registry
        .openKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Tessaline\\Kobaru"),
                 Registry::OpenMode::CreateIfMissing)
        ->writeString(QStringLiteral("LoadFolder"), QStringLiteral("/old"));
    // The earlier write makes sure there is a file with known contents to compare with.
    const QString path = registry.filePath(RegistryRoot::CurrentUser);
    const QByteArray before = fileBytes(path);

    EXPECT_EQ(runHelper({QStringLiteral("registry-limited"), QStringLiteral("4096"),
                         QStringLiteral("100000")}),
              0);

    EXPECT_EQ(fileBytes(path), before);
    // Hidden files are listed too, so a temporary file left by the failed write would show up even
    // under a name that starts with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("HKEY_CURRENT_USER.reg")});
}

TEST(SecondProcess, ProfileWriteFailingMidwayLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.ini"));
    ProfileFile profile(path);
    ASSERT_TRUE(profile.writeString(QStringLiteral("General"), QStringLiteral("UninstFile"),
                                    QStringLiteral("/old")));
    // Taken before the helper runs on the same path; the bytes must match afterwards, and the
    // folder must hold nothing but data.ini.
    const QByteArray before = fileBytes(path);

    EXPECT_EQ(runHelper({QStringLiteral("profile-limited"), path, QStringLiteral("4096"),
                         QStringLiteral("100000")}),
              0);

    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("data.ini")});
}

// Holds a read lease while another process opens the file for writing, then
// lets go; ends the process with 0 when everything went as it should. The
// writer's open makes the kernel signal the lease holder; with the default
// signal (SIGIO) that would end this process.
[[noreturn]] void leaseBrokenByAWriter(const QString& path) {
    // The argument list below points into this array, so it has to live until the helper has been
    // spawned. Each way to fail ends with its own code: 2 for no lease, 3 for a failed spawn, 4
    // for no break within 60 seconds, 5 for a writer that failed.
    const QByteArray name = nativePath(path);
    const int fd = ::open(name.constData(), O_RDONLY);
    pid_t writer = 0;
    {
        // The inner block sets the order: the lease must end before waitpid below. Waiting for the
        // writer while still holding the lease would leave this process waiting for one that is
        // itself held up in open().
        ReadLease lease(fd);
        if (lease.state() != ReadLease::State::Held) {
            std::_Exit(2);
        }
        const char* argv[] = {KOBARU_TEST_HELPER, "open-for-writing", name.constData(), nullptr};
        if (::posix_spawn(&writer, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            std::_Exit(3);
        }
        // The writer waits in open() for the lease; once the break shows, the
        // signal has been sent (and would have been delivered by now).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The deadline keeps the test from hanging should the break never show.
        while (!lease.breaking()) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::_Exit(4);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }  // lets the lease go: the writer's open goes through
    int status = 0;
    ::waitpid(writer, &status, 0);
    std::_Exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 5);
}

TEST(SecondProcess, AWriterArrivingWhileTheReadLeaseIsHeldCannotEndTheReader) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The kernel grants a read lease only while nobody has the file open for writing, so this
    // handle has to be closed first.
    file.close();
    // In this style gtest starts the test program afresh for the child, which runs this test from
    // the top and so makes its own folder and photo.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Death by a signal is not an exit with code 0, so a reader ended by SIGIO fails here.
    EXPECT_EXIT(leaseBrokenByAWriter(path), ::testing::ExitedWithCode(0), "");
}

TEST(SecondProcess, AStoreLockedByAnotherProgramIsReportedBusyAfterAWhile) {
    RegistryTestFolder folder;
    Registry registry;
    std::optional<RegistryKey> key =
        registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Tessaline\\Kobaru"),
                         Registry::OpenMode::CreateIfMissing);
    // The key is created before the other process takes the lock, so the write below is the call
    // that meets it.
    ASSERT_TRUE(key);
    const QString path = registry.filePath(RegistryRoot::CurrentUser);
    QProcess holder;
    holder.start(QStringLiteral(KOBARU_TEST_HELPER), {QStringLiteral("hold-lock"), path});
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    // This line from the helper tells that the lock is held; writing any earlier could succeed and
    // prove nothing.
    ASSERT_EQ(holder.readLine().trimmed(), "locked");

    // Stays empty if nothing is thrown, so a write that went through despite the lock fails the
    // comparison with Busy.
    std::optional<RegistryFailure> failure;
    QString subject;
    try {
        key->writeString(QStringLiteral("Size"), QStringLiteral("640"));
    } catch (const RegistryError& error) {
        failure = error.failure();
        subject = error.subject();
    }
    EXPECT_EQ(failure, RegistryFailure::Busy);
    EXPECT_EQ(subject, path);

    holder.write("done\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(60000));
    EXPECT_EQ(holder.exitCode(), 0);
    // The same key object is used again: a busy failure must not leave it unusable once the lock
    // is gone.
    key->writeString(QStringLiteral("Size"), QStringLiteral("640"));
    EXPECT_EQ(key->readString(QStringLiteral("Size")), QStringLiteral("640"));
}

}  // namespace
}  // namespace platform
