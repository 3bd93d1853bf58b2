#include "uninstaller/file_removal.h"
#include "test_files.h"
#include "uninstaller/texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qbuninst {
namespace {

using testing::RecordingLog;

class DeleteInstalledFileTest : public ::testing::Test {
  protected:
    QString make(const QString& name, QFileDevice::Permissions permissions = {}) {
        const QString path = testing::writeFile(folder.filePath(name));
        if (permissions) {
            QFile::setPermissions(path, permissions);
        }
        return path;
    }
    QString deletedLine(const QString& path) const {
        return texts::kFilePrefix + u' ' + path + u' ' + texts::kDeleted;
    }

    QTemporaryDir folder;
    RecordingLog log;
};

TEST_F(DeleteInstalledFileTest, HelpFileTakesItsIndexFilesWithItFirst) {
    // The extension is matched in any case; the side names are spelled in
    // lower case after the stem.
    const QString help = make("KOBARU.HLP");
    const QString gid = make("KOBARU.gid");
    const QString fts = make("KOBARU.fts");
    EXPECT_TRUE(DeleteInstalledFile(help, log));
    EXPECT_FALSE(QFile::exists(help));
    EXPECT_FALSE(QFile::exists(gid));
    EXPECT_FALSE(QFile::exists(fts));
    EXPECT_EQ(log.lines, (QStringList{deletedLine(gid), deletedLine(fts)}));
}

TEST_F(DeleteInstalledFileTest, ProgramFileTakesItsSideFilesInOrder) {
    const QString program = make("setup.exe");
    const QString ini = make("setup.ini");
    const QString pif = make("setup.pif");
    ASSERT_TRUE(QDir().mkdir(folder.filePath("setup.dat")));
    EXPECT_TRUE(DeleteInstalledFile(program, log));
    EXPECT_EQ(log.lines, (QStringList{deletedLine(pif), deletedLine(ini)}))
        << "a folder named like a side file is left alone";
    EXPECT_TRUE(QFileInfo(folder.filePath("setup.dat")).isDir());
}

TEST_F(DeleteInstalledFileTest, ReadOnlyFileIsDeleted) {
    const QString path = make("readme.txt", QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_TRUE(DeleteInstalledFile(path, log));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(DeleteInstalledFileTest, MissingFileAndFolderAreFailures) {
    EXPECT_FALSE(DeleteInstalledFile(folder.filePath("gone.com"), log));
    ASSERT_TRUE(QDir().mkdir(folder.filePath("dir")));
    EXPECT_FALSE(DeleteInstalledFile(folder.filePath("dir"), log));
    EXPECT_TRUE(QFileInfo(folder.filePath("dir")).isDir());
}

TEST_F(DeleteInstalledFileTest, LinkIsRemovedNotItsTarget) {
    const QString target = make("target", QFile::ReadOwner);
    const QString link = folder.filePath("link");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(DeleteInstalledFile(link, log));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(QFile::permissions(target) & QFile::WriteOwner, 0) << "target's mode untouched";
}

}  // namespace
}  // namespace qbuninst
