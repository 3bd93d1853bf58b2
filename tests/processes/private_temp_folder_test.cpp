// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/private_temp_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// Uses lstat, so a link is described itself and not its target. The mask keeps the permission bits
// together with the setuid, setgid and sticky bits; a path that does not exist gives 0.
mode_t modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Points both environment variables at folders under a temporary root, so the real ones are not
// touched: a runtime folder with mode 0700, and a shared one with 01777, open to everyone like
// /tmp.
class PrivateTempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        runtime = root.filePath(u"runtime"_s);
        shared = root.filePath(u"shared"_s);
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_TRUE(QDir().mkpath(shared));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        ::chmod(QFile::encodeName(shared).constData(), 01777);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv("TMPDIR", shared.toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("TMPDIR");
    }
    // The fallback name carries the effective user id: for user 1000 it ends in "/kobaru-1000".
    QString sharedFolder() const {
        return shared + QStringLiteral("/kobaru-") + QString::number(::geteuid());
    }

    QTemporaryDir root;
    QString runtime;
    QString shared;
};

TEST_F(PrivateTempFolderTest, LiesInThePrivateRuntimeFolder) {
    const QString folder = privateTempFolder();
    EXPECT_EQ(folder, runtime + u"/kobaru"_s);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(privateTempFolder(), folder) << "a second call reuses the folder";
}

TEST_F(PrivateTempFolderTest, RuntimeFolderOpenToOthersIsPassedOver) {
    ::chmod(QFile::encodeName(runtime).constData(), 0755);
    const QString folder = privateTempFolder();
    EXPECT_EQ(folder, sharedFolder());
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(PrivateTempFolderTest, SharedFolderPreparedByOthersIsRefused) {
    // Without a runtime folder, only the shared one is left to choose.
    qunsetenv("XDG_RUNTIME_DIR");
    // A folder open to everyone, or a link to somewhere else, under the name
    // we would use: someone could replace the files we put there.
    ASSERT_TRUE(QDir().mkpath(sharedFolder()));
    ::chmod(QFile::encodeName(sharedFolder()).constData(), 0777);
    // An empty string is the refusal; the folder is not repaired and no other name is tried.
    EXPECT_TRUE(privateTempFolder().isEmpty());

    ASSERT_TRUE(QDir(sharedFolder()).removeRecursively());
    // The target belongs to us and has mode 0700, so being a link is the one thing that can get it
    // refused.
    ASSERT_TRUE(QDir().mkpath(root.filePath(u"elsewhere"_s)));
    ::chmod(QFile::encodeName(root.filePath(u"elsewhere"_s)).constData(), 0700);
    ASSERT_TRUE(QFile::link(root.filePath(u"elsewhere"_s), sharedFolder()));
    EXPECT_TRUE(privateTempFolder().isEmpty());
}

}  // namespace
}  // namespace platform
