// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_reader.h"
#include "files/file_status.h"
#include "files/native_path.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

void writeNative(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
}

// Only plain files are read. A named pipe that nobody writes into would keep
// a blocking open waiting for ever; a device is not a picture either. Each
// of these answers at once (a hang here is the fault).
TEST(FileReader, ReadsPlainFilesAndRefusesEverythingElseAtOnce) {
    QTemporaryDir dir;
    const QByteArray folder = nativePath(dir.path());
    const auto at = [&](const QByteArray& name) { return QByteArray(folder + '/' + name); };
    writeNative(at("plain.jpg"), "picture");
    writeNative(at("\x83\x4A\x83\x81\x83\x89.jpg"), "camera card");
    ASSERT_EQ(::mkfifo(at("pipe.jpg").constData(), 0644), 0);
    ASSERT_EQ(::symlink(at("pipe.jpg").constData(), at("to-pipe.jpg").constData()), 0);
    ASSERT_EQ(::symlink("/dev/zero", at("device.jpg").constData()), 0);
    ASSERT_EQ(::symlink(at("plain.jpg").constData(), at("to-plain.jpg").constData()), 0);
    ASSERT_EQ(::mkdir(at("folder.jpg").constData(), 0755), 0);

    const struct {
        QByteArray name;
        ReadResult result;
        QByteArray bytes;
    } cases[] = {
        {"plain.jpg", ReadResult::Read, "picture"},
        {"\x83\x4A\x83\x81\x83\x89.jpg", ReadResult::Read, "camera card"},
        {"to-plain.jpg", ReadResult::Read, "picture"},
        {"pipe.jpg", ReadResult::CannotOpen, {}},
        {"to-pipe.jpg", ReadResult::CannotOpen, {}},
        {"device.jpg", ReadResult::CannotOpen, {}},
        {"folder.jpg", ReadResult::CannotOpen, {}},
        {"missing.jpg", ReadResult::CannotOpen, {}},
    };
    for (const auto& c : cases) {
        const QString path = pathFromNative(at(c.name));
        QByteArray bytes;
        EXPECT_EQ(readWholeFile(path, bytes), c.result) << c.name.toHex().toStdString();
        EXPECT_EQ(bytes, c.bytes) << c.name.toHex().toStdString();
        EXPECT_EQ(isRegularFile(path), c.result == ReadResult::Read)
            << c.name.toHex().toStdString();
    }
}

// A file still being written (here by this very process) is not read: it
// may be half a photo. Once the writer lets go it reads.
TEST(FileReader, RefusesAFileOpenForWritingUntilTheWriterCloses) {
    QTemporaryDir dir;
    const QByteArray name = nativePath(dir.filePath(QStringLiteral("growing.jpg")));
    const int writer = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "half", 4), 4);
    QByteArray bytes;
    EXPECT_EQ(readWholeFile(pathFromNative(name), bytes), ReadResult::CannotOpen);
    ::close(writer);
    EXPECT_EQ(readWholeFile(pathFromNative(name), bytes), ReadResult::Read);
    EXPECT_EQ(bytes, "half");
}

}  // namespace
}  // namespace platform
