// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/native_path.h"
#include "store/profile_file.h"
#include "store/registry.h"
#include "store/registry_error.h"
#include "registry_test_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

using kobaru::testing::RegistryTestFolder;

// Runs the registry and profile files against a second real process, the helper program, so that
// locking is tried between processes and a file size limit does not bind the tests themselves. The
// test sets up a folder or file, starts the helper in one of its modes, and judges by the exit
// code, the bytes on disk or the error it gets. RegistryTestFolder has to come before the helper
// starts, because the child inherits the folder variable from the test's environment.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A crash gives -1, which is none of the helper's own exit codes, so it cannot pass for a refused
// write.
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
    // Both helpers are started before either gets its line of input; releasing them one by one
    // after start-up would let the first finish early and hide a clash.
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

    // Opened after both writers have ended, so it reads their final file. All 2 * 150 = 300 keys
    // must be there; a writer saving from a stale copy would have dropped some of the other's.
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
    // The helper opens this key without creating it and reports a usage error if it is missing.
    registry
        .openKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Tessaline\\Kobaru"),
                 Registry::OpenMode::CreateIfMissing)
        ->writeString(QStringLiteral("LoadFolder"), QStringLiteral("/old"));
    const QString path = registry.filePath(RegistryRoot::CurrentUser);
    const QByteArray before = fileBytes(path);

    // A value of 100000 characters cannot fit under the limit of 4096 bytes, so saving breaks off.
    // Exit code 0 means the helper caught the RegistryError.
    EXPECT_EQ(runHelper({QStringLiteral("registry-limited"), QStringLiteral("4096"),
                         QStringLiteral("100000")}),
              0);

    EXPECT_EQ(fileBytes(path), before);
    // Hidden files are listed too, so a leftover temporary or lock file would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("HKEY_CURRENT_USER.reg")});
}

TEST(SecondProcess, ProfileWriteFailingMidwayLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.ini"));
    ProfileFile profile(path);
    ASSERT_TRUE(profile.writeString(QStringLiteral("General"), QStringLiteral("UninstFile"),
                                    QStringLiteral("/old")));
    const QByteArray before = fileBytes(path);

    // ProfileFile reports the failure by returning false, which the helper turns into exit code 0.
    EXPECT_EQ(runHelper({QStringLiteral("profile-limited"), path, QStringLiteral("4096"),
                         QStringLiteral("100000")}),
              0);

    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("data.ini")});
}

TEST(SecondProcess, AStoreLockedByAnotherProgramIsReportedBusyAfterAWhile) {
    RegistryTestFolder folder;
    Registry registry;
    std::optional<RegistryKey> key =
        registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Tessaline\\Kobaru"),
                         Registry::OpenMode::CreateIfMissing);
    ASSERT_TRUE(key);
    const QString path = registry.filePath(RegistryRoot::CurrentUser);
    QProcess holder;
    holder.start(QStringLiteral(KOBARU_TEST_HELPER), {QStringLiteral("hold-lock"), path});
    // Waiting for the helper's line makes sure the lock is held before the write is tried.
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    ASSERT_EQ(holder.readLine().trimmed(), "locked");

    // Stays empty if the write does not throw, and then the comparison with Busy fails.
    std::optional<RegistryFailure> failure;
    QString subject;
    try {
        key->writeString(QStringLiteral("Size"), QStringLiteral("640"));
    } catch (const RegistryError& error) {
        failure = error.failure();
        subject = error.subject();
    }
    EXPECT_EQ(failure, RegistryFailure::Busy);
    // Here the subject is the file's path, not the value name that type errors carry.
    EXPECT_EQ(subject, path);

    holder.write("done\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(60000));
    EXPECT_EQ(holder.exitCode(), 0);
    // The same handle works again once the lock is gone, so a busy store does not spoil it.
    key->writeString(QStringLiteral("Size"), QStringLiteral("640"));
    EXPECT_EQ(key->readString(QStringLiteral("Size")), QStringLiteral("640"));
}

}  // namespace
}  // namespace platform
