// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/file_removal.h"
#include "test_files.h"
#include "uninstaller/texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

using testing::RecordingLog;

// Checks DeleteInstalledFile on real files in a temporary folder, by its result, by what is left
// on disk and by the lines it logs. Deleting a help or program file also deletes the files beside
// it that share its stem, and just those side files are logged; the named file is reported through
// the return value. The tests therefore compare the whole log, which also fixes the order of the
// deletions.
class DeleteInstalledFileTest : public ::testing::Test {
  protected:
    // With the default, an empty flag set that tests as false, the file keeps the mode it was
    // created with.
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
    const QString help = make(u"KOBARU.HLP"_s);
    const QString gid = make(u"KOBARU.gid"_s);
    const QString fts = make(u"KOBARU.fts"_s);
    EXPECT_TRUE(DeleteInstalledFile(help, log));
    EXPECT_FALSE(QFile::exists(help));
    EXPECT_FALSE(QFile::exists(gid));
    EXPECT_FALSE(QFile::exists(fts));
    // KOBARU.HLP itself has no line, so a caller that wants one must log it from the result.
    EXPECT_EQ(log.lines, (QStringList{deletedLine(gid), deletedLine(fts)}));
}

TEST_F(DeleteInstalledFileTest, ProgramFileTakesItsSideFilesInOrder) {
    const QString program = make(u"setup.exe"_s);
    const QString ini = make(u"setup.ini"_s);
    const QString pif = make(u"setup.pif"_s);
    ASSERT_TRUE(QDir().mkdir(folder.filePath(u"setup.dat"_s)));
    EXPECT_TRUE(DeleteInstalledFile(program, log));
    // The ini file was made before the pif file, so the order seen here comes from the function
    // and not from the order of creation.
    EXPECT_EQ(log.lines, (QStringList{deletedLine(pif), deletedLine(ini)}))
        << "a folder named like a side file is left alone";
    EXPECT_TRUE(QFileInfo(folder.filePath(u"setup.dat"_s)).isDir());
}

TEST_F(DeleteInstalledFileTest, ReadOnlyFileIsDeleted) {
    // No write bit is set for anyone, yet the deletion must succeed and log nothing.
    const QString path = make(u"readme.txt"_s, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_TRUE(DeleteInstalledFile(path, log));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(DeleteInstalledFileTest, MissingFileAndFolderAreFailures) {
    EXPECT_FALSE(DeleteInstalledFile(folder.filePath(u"gone.com"_s), log));
    ASSERT_TRUE(QDir().mkdir(folder.filePath(u"dir"_s)));
    EXPECT_FALSE(DeleteInstalledFile(folder.filePath(u"dir"_s), log));
    EXPECT_TRUE(QFileInfo(folder.filePath(u"dir"_s)).isDir());
}

TEST_F(DeleteInstalledFileTest, LinkIsRemovedNotItsTarget) {
    // The target is read-only so that a mode change made through the link would show: setting
    // permissions on a link acts on the file it points to.
    const QString target = make(u"target"_s, QFile::ReadOwner);
    const QString link = folder.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(DeleteInstalledFile(link, log));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(QFile::permissions(target) & QFile::WriteOwner, 0) << "target's mode untouched";
}

}  // namespace
}  // namespace qbuninst
