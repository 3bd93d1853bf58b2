#include "platform/directory_search.h"
#include "platform/native_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

TEST(DirectorySearch, FindsJpgEntriesOfAnyCaseAndKind) {
    QTemporaryDir dir;
    for (const char* name : {"b.JPG", "A.jpg", "c.png", ".hidden.jpg", "d.jpeg", "e.jpg.png"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("old.jpg")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    EXPECT_EQ(listJpegFolder(dir.path()),
              (QStringList{QStringLiteral(".hidden.jpg"), QStringLiteral("A.jpg"),
                           QStringLiteral("b.JPG"), QStringLiteral("old.jpg")}));
    EXPECT_EQ(listJpegFolder(dir.path() + u'/').size(), 4);
    EXPECT_TRUE(listJpegFolder(dir.filePath(QStringLiteral("missing"))).isEmpty());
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

    const QStringList names = listJpegFolder(dir.path());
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
        listJpegTree(dir.path()),
        (QStringList{u"b-link.jpg"_s, u"z.jpg"_s, u"zz.jpg"_s, u"A/a.jpg"_s, u"b/.h.jpg"_s,
                     u"b/1 one.JPG"_s, u"b/2.jpg"_s, u"b/deep/x.jpg"_s, u"b/deep/deeper/y.jpg"_s,
                     u"old.jpg/o.jpg"_s, sj + QStringLiteral("/s.jpg")}));
    EXPECT_EQ(listJpegTree(dir.path() + u'/'), listJpegTree(dir.path()));
    EXPECT_EQ(nativePath(dir.path() + u'/' + listJpegTree(dir.path()).last()),
              QByteArray(top + "/" + shiftJis + "/s.jpg"));
    EXPECT_TRUE(listJpegTree(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

}  // namespace
}  // namespace platform
