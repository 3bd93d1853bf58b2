// SPDX-License-Identifier: GPL-3.0-or-later
// Which failures are one file's own (the run goes on) and which the whole
// run's (it stops at once).
#include "core/run/failure_scope.h"

#include "test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

// Feeds stopsTheRun a table of failures, each with a save folder, and checks whether the run would
// stop. The kind of failure, the error number and the save folder all bear on the expected
// answers: EIO while reading a source lets the run go on, while EIO on writing ends it. The
// table's save folders are paths under a temporary directory: one usable, one that does not exist
// and one that is an ordinary file. A folder without write permission is tried separately at the
// end, because that case depends on the user running the test.
TEST(FailureScope, AFileItselfGoesOnAFaultOfTheSaveFolderOrDeviceStops) {
    QTemporaryDir root;
    const QString folder = root.path();
    const QString gone = root.filePath(u"gone"_s);
    const QString file = root.filePath(u"file"_s);
    writeFile(file, "not a folder");
    const QString in = u"/in/a.jpg"_s;
    // The rows that pass gone or file as the save folder still use this path, which lies in the
    // usable folder, so there it is the second argument that tells them apart.
    const QString out = folder + u"/a-s.jpg"_s;
    const struct {
        const char* what;
        // In the rows that give one, the third value is the errno of the failed call.
        Failure failure;
        QString saveFolder;
        bool stops;
    } cases[] = {
        {"damaged", {FailureKind::LibraryError, in, 0, 51}, folder, false},
        {"another format refused", badPicture(u"BMP"_s, u"unknown image type"_s), folder, false},
        {"not a picture", {FailureKind::NotAPicture, in}, folder, false},
        {"empty", {FailureKind::EmptyFile, in}, folder, false},
        {"too large", {FailureKind::PictureTooLarge, in}, folder, false},
        {"out of memory", {FailureKind::OutOfMemory, in}, folder, false},
        {"source gone", {FailureKind::CannotOpen, in, ENOENT}, folder, false},
        {"source unreadable", {FailureKind::ReadFailed, in, EIO}, folder, false},
        {"a fault of the program", {FailureKind::Unexpected, in}, folder, false},
        {"a file where a sub-folder goes", {FailureKind::CannotCreate, out, EEXIST}, folder, false},
        {"an output name too long", {FailureKind::CannotCreate, out, ENAMETOOLONG}, folder, false},
        {"a sub-folder without permission", {FailureKind::CannotCreate, out, EACCES}, folder, false},
        {"disk full", {FailureKind::WriteFailed, out, ENOSPC}, folder, true},
        {"quota", {FailureKind::CannotCreate, out, EDQUOT}, folder, true},
        {"read-only file system", {FailureKind::CannotCreate, out, EROFS}, folder, true},
        {"disk failing", {FailureKind::WriteFailed, out, EIO}, folder, true},
        {"save folder gone", {FailureKind::CannotCreate, out, ENOENT}, gone, true},
        {"save folder a file", {FailureKind::CannotCreate, out, ENOTDIR}, file, true},
        {"missing from the start", {FailureKind::MissingSaveFolder, gone}, gone, true},
        {"a size that is no integer", {FailureKind::NotAnInteger, {}, 0, 0, u"16a"_s}, folder, true},
        {"a percent out of range", {FailureKind::ScaleOutOfRange}, folder, true},
        {"a list that cannot be read on", {FailureKind::ListFailed}, folder, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stopsTheRun(c.failure, c.saveFolder), c.stops) << c.what;
    }

    // A save folder this process may not write in (root may write anywhere).
    const QString locked = root.filePath(u"locked"_s);
    ASSERT_TRUE(QDir().mkdir(locked));
    // 0500 lets the owner list and enter the folder but not create files in it.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
    if (::geteuid() != 0) {
        // EACCES on an output lets the run go on in the table above, where the save folder is
        // writable; here it has to stop. A failed EXPECT_TRUE does not leave the test, so the mode
        // is still restored afterwards.
        EXPECT_TRUE(stopsTheRun({FailureKind::CannotCreate, locked + u"/a-s.jpg"_s, EACCES}, locked));
    }
    ::chmod(QFile::encodeName(locked).constData(), 0700);
}

}  // namespace
}  // namespace kobaru
