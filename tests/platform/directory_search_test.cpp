#include "platform/directory_search.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
}  // namespace platform
