// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"
#include "files/native_path.h"
#include "files/temporary_files.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <optional>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

class AtomicFileTest : public ::testing::Test {
  protected:
    QByteArray at(const QByteArray& name) const {
        return QByteArray(nativePath(dir_.path()) + '/' + name);
    }

    void file(const QByteArray& name, mode_t mode = 0644) {
        const int fd = ::open(at(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "old", 3), 3);
        ::close(fd);
        ASSERT_EQ(::chmod(at(name).constData(), mode), 0);
    }
    void link(const QByteArray& name, const QByteArray& target) {
        ASSERT_EQ(::symlink(target.constData(), at(name).constData()), 0);
    }

    std::optional<QByteArray> contents(const QByteArray& name) const {
        const int fd = ::open(at(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            return std::nullopt;
        }
        QByteArray bytes(64, '\0');
        const ssize_t n = ::read(fd, bytes.data(), bytes.size());
        ::close(fd);
        return n < 0 ? std::nullopt : std::optional<QByteArray>(bytes.left(n));
    }
    bool isLink(const QByteArray& name) const {
        struct stat info {};
        return ::lstat(at(name).constData(), &info) == 0 && S_ISLNK(info.st_mode);
    }

    // Root may write into any file, so the rights of an ordinary user are
    // tried by an ordinary user: as root, the folder is handed to "nobody"
    // and the write runs in a child process under that user.
    AtomicWriteResult writeAsUser(const QByteArray& name, const QByteArray& data) {
        uid_t uid = 65534;
        gid_t gid = 65534;
        if (const passwd* nobody = ::getpwnam("nobody")) {
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
        }
        const bool root = ::geteuid() == 0;
        if (root) {
            QDirIterator it(dir_.path(),
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                EXPECT_EQ(::lchown(nativePath(it.next()).constData(), uid, gid), 0);
            }
            EXPECT_EQ(::lchown(nativePath(dir_.path()).constData(), uid, gid), 0);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            if (root &&
                (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
                ::_exit(100);
            }
            ::_exit(static_cast<int>(writeFileAtomically(pathFromNative(at(name)), data)));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 100) << "the writer did not run";
        return static_cast<AtomicWriteResult>(WEXITSTATUS(status));
    }

    bool temporaryFilesLeft() const {
        QDirIterator it(dir_.path(), {QStringLiteral("*.kobaru-*")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        return it.hasNext();
    }

    QTemporaryDir dir_;
};

// A target that cannot be opened for writing is not replaced, though the
// folder would allow the rename; links are followed to the end of the chain
// and stay links.
TEST_F(AtomicFileTest, ReplacesWhatCouldBeWrittenAndFollowsEveryLink) {
    ASSERT_EQ(::mkdir(at("sub").constData(), 0755), 0);
    file("plain.jpg");
    file("read-only.jpg", 0444);
    file("f1.jpg");
    link("l1.jpg", "f1.jpg");
    file("f2.jpg");
    link("l2b.jpg", at("f2.jpg"));
    link("l2a.jpg", "l2b.jpg");
    file("f3.jpg", 0444);
    link("l3.jpg", "f3.jpg");
    link("l4.jpg", "new4.jpg");
    file("sub/f5.jpg");
    link("sub/l5b.jpg", "f5.jpg");  // relative to sub/
    link("l5.jpg", "sub/l5b.jpg");
    link("loop.jpg", "loop.jpg");
    ASSERT_EQ(::mkdir(at("folder.jpg").constData(), 0755), 0);
    ASSERT_EQ(::mkfifo(at("pipe.jpg").constData(), 0644), 0);

    const struct {
        QByteArray written;
        AtomicWriteResult result;
        QByteArray target;  // where the bytes land (or stay old)
        std::vector<QByteArray> links;
    } cases[] = {
        {"plain.jpg", AtomicWriteResult::Written, "plain.jpg", {}},
        {"read-only.jpg", AtomicWriteResult::CannotCreate, "read-only.jpg", {}},
        {"l1.jpg", AtomicWriteResult::Written, "f1.jpg", {"l1.jpg"}},
        {"l2a.jpg", AtomicWriteResult::Written, "f2.jpg", {"l2a.jpg", "l2b.jpg"}},
        {"l3.jpg", AtomicWriteResult::CannotCreate, "f3.jpg", {"l3.jpg"}},
        {"l4.jpg", AtomicWriteResult::Written, "new4.jpg", {"l4.jpg"}},
        {"l5.jpg", AtomicWriteResult::Written, "sub/f5.jpg", {"l5.jpg", "sub/l5b.jpg"}},
        {"loop.jpg", AtomicWriteResult::CannotCreate, {}, {"loop.jpg"}},
        {"folder.jpg", AtomicWriteResult::CannotCreate, {}, {}},
        {"pipe.jpg", AtomicWriteResult::CannotCreate, {}, {}},
        {"\x83\x4A\x83\x81.jpg", AtomicWriteResult::Written, "\x83\x4A\x83\x81.jpg", {}},
    };
    for (const auto& c : cases) {
        const std::string name = c.written.toStdString();
        EXPECT_EQ(writeAsUser(c.written, "new"), c.result) << name;
        if (!c.target.isEmpty()) {
            EXPECT_EQ(contents(c.target), c.result == AtomicWriteResult::Written ? "new" : "old")
                << name;
        }
        for (const QByteArray& stillLink : c.links) {
            EXPECT_TRUE(isLink(stillLink)) << name << ": " << stillLink.toStdString();
        }
        EXPECT_FALSE(temporaryFilesLeft()) << name;
    }
    struct stat readOnly {};
    ASSERT_EQ(::stat(at("read-only.jpg").constData(), &readOnly), 0);
    EXPECT_EQ(readOnly.st_mode & 07777, 0444u);
}

// Root's open() writes into a read-only file, and so does the replacement:
// the rule is what the kernel allows this process, not the mode bits.
TEST_F(AtomicFileTest, RootReplacesAReadOnlyFileAsItCouldWriteIntoIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    file("read-only.jpg", 0444);
    EXPECT_EQ(writeFileAtomically(pathFromNative(at("read-only.jpg")), "new"),
              AtomicWriteResult::Written);
    EXPECT_EQ(contents("read-only.jpg"), "new");
}

// The temporary name is short, so the longest name a folder takes works.
TEST_F(AtomicFileTest, TheLongestLegalNameIsWritten) {
    const QByteArray name = QByteArray(251, 'n') + ".jpg";
    ASSERT_EQ(name.size(), 255);
    EXPECT_EQ(writeFileAtomically(pathFromNative(at(name)), "new"), AtomicWriteResult::Written);
    EXPECT_EQ(contents(name), "new");
    EXPECT_FALSE(temporaryFilesLeft());
}

// A program ended by a catchable signal while it writes leaves no
// temporary file behind.
TEST_F(AtomicFileTest, ASignalWhileWritingRemovesTheTemporaryFile) {
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        SCOPED_TRACE(signal);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const TemporaryFile temporary(nativePath(dir_.path()));
            [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
            for (;;) {
                ::pause();
            }
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_TRUE(temporaryFilesLeft());
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_FALSE(temporaryFilesLeft());
    }
}

// What a run ended by SIGKILL or a power cut left is removed by the next
// write into that folder: only files of this naming that nobody holds and
// that are not brand new.
TEST_F(AtomicFileTest, LeftoversNobodyHoldsAreRemovedByTheNextRun) {
    ASSERT_EQ(::mkdir(at("out").constData(), 0755), 0);
    const QByteArray folder = at("out");
    const auto make = [&](const QByteArray& name, bool old) {
        const QByteArray path = folder + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
        ::close(fd);
        if (old) {
            const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            ::utimensat(AT_FDCWD, path.constData(), hourAgo, 0);
        }
    };
    make(".kobaru-aaaaaa", true);   // a leftover
    make(".kobaru-bbbbbb", true);   // held by a run still writing
    make(".kobaru-cccccc", false);  // just made, not yet locked
    make(".kobaru-dddd", true);     // not of the naming
    make("x.kobaru-eeeeee", true);
    const int held = ::open(QByteArray(folder + "/.kobaru-bbbbbb").constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(writeFileAtomically(pathFromNative(folder + "/photo.jpg"), "new"),
              AtomicWriteResult::Written);
    ::close(held);
    QStringList left;
    for (QDirIterator it(pathFromNative(folder), QDir::Files | QDir::Hidden); it.hasNext();) {
        left.append(it.next().section(u'/', -1));
    }
    left.sort();
    EXPECT_EQ(left, (QStringList{u".kobaru-bbbbbb"_s, u".kobaru-cccccc"_s, u".kobaru-dddd"_s,
                                 u"photo.jpg"_s, u"x.kobaru-eeeeee"_s}));
}

}  // namespace
}  // namespace platform
