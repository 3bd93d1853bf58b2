#include "platform/directory_search.h"
#include "platform/native_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
