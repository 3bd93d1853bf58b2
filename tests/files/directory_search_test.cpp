// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/directory_search.h"
#include "files/native_path.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

TEST(DirectorySearch, FindsPhotoEntriesOfAnyCaseAndKind) {
    QTemporaryDir dir;
    for (const char* name : {"b.JPG", "A.jpg", "c.png", ".hidden.jpg", "d.jpeg", "e.jpg.png",
                             "f.HeIc", "g.txt", "h.jpg.txt", "i.avif", "j.webp", "k.TIF",
                             "l.gif", "m.bmp", "n.pngx"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("old.jpg")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    EXPECT_EQ(listPhotoFolder(dir.path()),
              (QStringList{QStringLiteral(".hidden.jpg"), QStringLiteral("A.jpg"),
                           QStringLiteral("b.JPG"), QStringLiteral("c.png"),
                           QStringLiteral("d.jpeg"), QStringLiteral("e.jpg.png"),
                           QStringLiteral("f.HeIc"), QStringLiteral("i.avif"),
                           QStringLiteral("j.webp"), QStringLiteral("k.TIF"),
                           QStringLiteral("l.gif"), QStringLiteral("m.bmp"),
                           QStringLiteral("old.jpg")}));
    EXPECT_EQ(listPhotoFolder(dir.path() + u'/').size(), 13);
    EXPECT_TRUE(listPhotoFolder(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

// A name that is not UTF-8 (Shift-JIS "カメラ.JPG" from a camera card) is
// listed with its bytes escaped, and the listed name opens the file.
TEST(DirectorySearch, ListsNamesThatAreNotUtf8) {
    QTemporaryDir dir;
    const QByteArray shiftJis = "\x83\x4A\x83\x81\x83\x89.JPG";
    const QByteArray path = QByteArray(nativePath(dir.path()) + '/' + shiftJis);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    QFile plain(dir.filePath(QStringLiteral("b.jpg")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));

    const QStringList names = listPhotoFolder(dir.path());
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0], QStringLiteral("b.jpg"));
    EXPECT_EQ(nativePath(names[1]), shiftJis);
    EXPECT_EQ(nativePath(dir.path() + u'/' + names[1]), path);
}

// Folder by folder, depth first: a folder's own pictures, then each
// sub-folder with everything below it. Hidden folders and links to folders
// are not entered (the link back to the top would loop); a folder called
// "x.jpg" is entered rather than listed; a link to a file is listed.
TEST(DirectorySearch, ATreeIsListedFolderByFolderDepthFirst) {
    QTemporaryDir dir;
    const QByteArray top = nativePath(dir.path());
    const QByteArray shiftJis = "\x83\x4A\x83\x81\x83\x89";  // カメラ, not UTF-8
    for (const QByteArray& folder :
         {QByteArray("/b"), QByteArray("/b/deep"), QByteArray("/b/deep/deeper"), QByteArray("/A"),
          QByteArray("/old.jpg"), QByteArray("/.hidden"), QByteArray("/" + shiftJis)}) {
        ASSERT_EQ(::mkdir(QByteArray(top + folder).constData(), 0755), 0) << folder.constData();
    }
    for (const QByteArray& file :
         {QByteArray("/z.jpg"), QByteArray("/b/2.jpg"), QByteArray("/b/1 one.JPG"),
          QByteArray("/b/deep/x.jpg"), QByteArray("/b/deep/deeper/y.jpg"),
          QByteArray("/b/deep/deeper/notes.txt"), QByteArray("/A/a.jpg"),
          QByteArray("/old.jpg/o.jpg"), QByteArray("/.hidden/h.jpg"), QByteArray("/b/.h.jpg"),
          QByteArray("/" + shiftJis + "/s.jpg")}) {
        const int fd = ::open(QByteArray(top + file).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0) << file.constData();
        ::close(fd);
    }
    ASSERT_EQ(::symlink("../..", QByteArray(top + "/b/deep/loop").constData()), 0);
    ASSERT_EQ(::symlink("b", QByteArray(top + "/b-link.jpg").constData()),
              0);  // a link to a folder
    ASSERT_EQ(::symlink("z.jpg", QByteArray(top + "/zz.jpg").constData()), 0);

    const QString sj = pathFromNative(shiftJis);
    EXPECT_EQ(
        listPhotoTree(dir.path()),
        (QStringList{u"b-link.jpg"_s, u"z.jpg"_s, u"zz.jpg"_s, u"A/a.jpg"_s, u"b/.h.jpg"_s,
                     u"b/1 one.JPG"_s, u"b/2.jpg"_s, u"b/deep/x.jpg"_s, u"b/deep/deeper/y.jpg"_s,
                     u"old.jpg/o.jpg"_s, sj + QStringLiteral("/s.jpg")}));
    EXPECT_EQ(listPhotoTree(dir.path() + u'/'), listPhotoTree(dir.path()));
    EXPECT_EQ(nativePath(dir.path() + u'/' + listPhotoTree(dir.path()).last()),
              QByteArray(top + "/" + shiftJis + "/s.jpg"));
    EXPECT_TRUE(listPhotoTree(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

// A folder that cannot be read is named, never passed over in silence: one
// past the system's path length limit (which even root cannot open), and
// one without the right to read it (for a user other than root).
TEST(DirectorySearch, FoldersThatCannotBeReadAreNamed) {
    QTemporaryDir dir;
    const QByteArray top = nativePath(dir.path());
    ASSERT_EQ(::mkdir(QByteArray(top + "/locked").constData(), 0), 0);
    ASSERT_GE(::open(QByteArray(top + "/a.jpg").constData(), O_WRONLY | O_CREAT, 0644), 0);
    // Folders of 250-byte names, nested until their path is too long.
    const QByteArray name(250, 'd');
    QByteArray deep = top;
    int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY);
    while (deep.size() < 4200) {
        ASSERT_EQ(::mkdirat(fd, name.constData(), 0755), 0);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        deep += '/' + name;
    }
    ::close(fd);

    QStringList unreadable;
    EXPECT_EQ(listPhotoTree(dir.path(), {}, &unreadable), QStringList{u"a.jpg"_s});
    ASSERT_FALSE(unreadable.isEmpty());
    EXPECT_GT(nativePath(unreadable.last()).size(), 4096);
    EXPECT_TRUE(nativePath(unreadable.last()).startsWith(QByteArray(top + '/' + name)));
    if (::geteuid() != 0) {
        EXPECT_TRUE(unreadable.contains(dir.path() + QStringLiteral("/locked")));
        unreadable.clear();
        listPhotoFolder(dir.path() + QStringLiteral("/locked"), &unreadable);
        EXPECT_EQ(unreadable, QStringList{dir.path() + QStringLiteral("/locked")});
    }
    // rm walks the tree by descriptors; QDir would stop at the long paths.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()});
}

// The save folder inside the load folder is not listed, however it is
// named; other folders are.
TEST(DirectorySearch, TheSkippedFolderIsNotEntered) {
    QTemporaryDir dir;
    const QByteArray top = nativePath(dir.path());
    for (const char* folder : {"/small", "/small/small", "/other"}) {
        ASSERT_EQ(::mkdir(QByteArray(top + folder).constData(), 0755), 0);
    }
    for (const char* file : {"/a.jpg", "/small/a-s.jpg", "/small/small/a-s-s.jpg", "/other/b.jpg"}) {
        const int fd = ::open(QByteArray(top + file).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ASSERT_EQ(::symlink(QByteArray(top + "/small").constData(), QByteArray(top + ".link").constData()), 0);
    const QStringList expected = {u"a.jpg"_s, u"other/b.jpg"_s};
    EXPECT_EQ(listPhotoTree(dir.path(), dir.path() + QStringLiteral("/small")), expected);
    EXPECT_EQ(listPhotoTree(dir.path(), dir.path() + QStringLiteral("/other/../small/")), expected);
    EXPECT_EQ(listPhotoTree(dir.path(), dir.path() + QStringLiteral(".link")), expected);
    ::unlink(QByteArray(top + ".link").constData());
}

}  // namespace
}  // namespace platform
