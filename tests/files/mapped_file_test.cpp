// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/mapped_file.h"
#include "files/native_path.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

namespace platform {
namespace {

class MappedFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("photo.jpg"));
        write(QByteArray(3 * 4096 + 100, 'p'));
    }
    // Passing O_APPEND replaces the default O_TRUNC, so the old bytes stay and the new ones follow
    // them.
    void write(const QByteArray& bytes, int flags = O_TRUNC) const {
        const int fd = ::open(nativePath(path_).constData(), O_WRONLY | O_CREAT | flags, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        ::close(fd);
    }
    std::unique_ptr<MappedFile> open() const {
        // Starts as a failure, so the check below proves that open() set it.
        ReadResult result = ReadResult::ReadFailed;
        std::unique_ptr<MappedFile> file = MappedFile::open(path_, result);
        EXPECT_EQ(result, ReadResult::Read);
        return file;
    }
    // A later modification time than the file's, set explicitly: a fast
    // rewrite may land in the same clock tick.
    void touchLater() const {
        struct stat info {};
        ASSERT_EQ(::stat(nativePath(path_).constData(), &info), 0);
        struct timespec times[2] = {info.st_atim, info.st_mtim};
        // Size and bytes stay as they were, so only the file's times can give this change away.
        times[1].tv_sec += 5;
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path_).constData(), times, 0), 0);
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(MappedFileTest, GivesTheFileAsItIsAndStaysUnchangedWhenNobodyWrites) {
    const std::unique_ptr<MappedFile> file = open();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->bytes(), QByteArray(3 * 4096 + 100, 'p'));
    EXPECT_FALSE(file->changedSinceOpened());
}

TEST_F(MappedFileTest, AnEmptyFileGivesNoBytes) {
    // mmap refuses a length of zero, yet an empty file must still open as Read.
    write({});
    const std::unique_ptr<MappedFile> file = open();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->bytes().isEmpty());
    EXPECT_FALSE(file->changedSinceOpened());
}

TEST_F(MappedFileTest, AFileWrittenWhileMappedCountsAsChanged) {
    const auto grown = [this] { write("more", O_APPEND); };
    const auto rewritten = [this] { touchLater(); };
    // Each change gets a newly opened file, so the second cannot pass on the strength of the
    // first.
    for (const auto& change : {std::function<void()>(grown), std::function<void()>(rewritten)}) {
        const std::unique_ptr<MappedFile> file = open();
        ASSERT_TRUE(file);
        change();
        EXPECT_TRUE(file->changedSinceOpened());
    }
}

// Another program shortens the file while it is read: the pages past its
// new end read as zeros instead of ending the process (SIGBUS), and the
// file counts as changed.
TEST_F(MappedFileTest, AFileShortenedWhileMappedReadsAsZerosAndCountsAsChanged) {
    const std::unique_ptr<MappedFile> file = open();
    ASSERT_TRUE(file);
    ASSERT_EQ(::truncate(nativePath(path_).constData(), 100), 0);
    const QByteArray bytes = file->bytes();
    ASSERT_EQ(bytes.size(), 3 * 4096 + 100);
    EXPECT_EQ(bytes[50], 'p');
    int sum = 0;
    // Samples bytes 4096, 4608 and so on up to 12288, which lies in the 100-byte tail. A leftover
    // 'p' is positive, so nothing can cancel out in the sum.
    for (qsizetype i = 4096; i < bytes.size(); i += 512) {
        sum += bytes[i];
    }
    EXPECT_EQ(sum, 0);
    EXPECT_TRUE(file->changedSinceOpened());
}

TEST_F(MappedFileTest, FilesThatCannotBeReadAreRefusedAsByReadWholeFile) {
    ReadResult result = ReadResult::Read;
    int cause = 0;
    EXPECT_FALSE(MappedFile::open(dir_.filePath(QStringLiteral("missing.jpg")), result, nullptr,
                                  &cause));
    EXPECT_EQ(result, ReadResult::CannotOpen);
    EXPECT_EQ(cause, ENOENT);
    EXPECT_FALSE(MappedFile::open(dir_.path(), result, nullptr, &cause));
    EXPECT_EQ(result, ReadResult::CannotOpen);
    // The zero also shows that the ENOENT left by the call before was overwritten.
    EXPECT_EQ(cause, 0);
}

}  // namespace
}  // namespace platform
