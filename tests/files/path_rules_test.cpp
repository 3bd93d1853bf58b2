// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/path_rules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PathRules, SplitsLinuxPaths) {
    // The extension runs from the last dot of the name only: "/a.b/c" has none, "a.b.jpg" gives
    // ".jpg", and ".hidden" is all extension. The folder loses its final slash except at the root,
    // where "/x.jpg" keeps "/".
    const struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/home/u/IMG_0012.JPG", "/home/u", "IMG_0012.JPG", ".JPG"},
        {"/x.jpg", "/", "x.jpg", ".jpg"},
        {"x.jpg", "", "x.jpg", ".jpg"},
        {"/a/b/", "/a/b", "", ""},
        {"/a.b/c", "/a.b", "c", ""},
        {"/a/a.b.jpg", "/a", "a.b.jpg", ".jpg"},
        {"/写真/.hidden", "/写真", ".hidden", ".hidden"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(folderPart(path), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(fileNamePart(path), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(extensionPart(path), QString::fromUtf8(c.extension)) << c.path;
    }
}

TEST(PathRules, TrailingDelimiterComesAndGoesOnce) {
    // One slash at most is removed or added, so "/a//" strips to "/a/" and not "/a". An empty
    // folder stays empty when appending, because adding a slash would turn "no folder" into the
    // root.
    const struct {
        const char* folder;
        const char* stripped;
        const char* appended;
    } cases[] = {
        {"/a/b/", "/a/b", "/a/b/"},
        {"/a/b", "/a/b", "/a/b/"},
        {"/", "", "/"},
        {"/a//", "/a/", "/a//"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripTrailingDelimiter(QString::fromUtf8(c.folder)),
                  QString::fromUtf8(c.stripped))
            << c.folder;
        EXPECT_EQ(withTrailingDelimiter(QString::fromUtf8(c.folder)), QString::fromUtf8(c.appended))
            << c.folder;
    }
    // The root already ends in a slash, so joining must not produce "//x.jpg".
    EXPECT_EQ(joinPath(QStringLiteral("/"), QStringLiteral("x.jpg")), QStringLiteral("/x.jpg"));
}

TEST(PathRules, FolderCheckFindsFoldersOnly) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("x.jpg")));
    // Opening for writing creates the file on disk, so the check below refuses something that
    // exists but is not a folder.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(FolderCheck(dir.path()));
    EXPECT_TRUE(FolderCheck(dir.path() + u'/'));
    EXPECT_TRUE(FolderCheck(QStringLiteral("/")));
    EXPECT_FALSE(FolderCheck(file.fileName()));
    EXPECT_FALSE(FolderCheck(dir.filePath(QStringLiteral("missing"))));
    // The folder part of a bare file name: no folder, so the list buttons stay off.
    EXPECT_FALSE(FolderCheck(QString()));
}

// One pixel a character, so the expected widths can be counted.
int characters(const QString& text) {
    return static_cast<int>(text.size());
}

TEST(PathRules, ShortenPathCutsLeadingFoldersUntilItFits) {
    // The path is 27 characters long, so width 27 leaves it whole. At 26 the first folder becomes
    // "...", giving 17 characters. At 16 that no longer fits and "Tools" goes too, leaving 11. At
    // 10 the leading slash is dropped, and at 9 only the name remains. The name itself is never
    // cut, so width 0 still returns "Photos".
    const QString path = QStringLiteral("/Program Files/Tools/Photos");
    const struct {
        int width;
        const char* expected;
    } cases[] = {
        {27, "/Program Files/Tools/Photos"},
        {26, "/.../Tools/Photos"},
        {16, "/.../Photos"},
        {10, ".../Photos"},
        {9, "Photos"},
        {0, "Photos"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortenPath(path, c.width, characters), QString::fromUtf8(c.expected)) << c.width;
    }
    // With no folder to cut, only the slash can go; "name" is returned although its 4 characters
    // exceed the width of 2.
    EXPECT_EQ(ShortenPath(QStringLiteral("/name"), 2, characters), QStringLiteral("name"));
    EXPECT_EQ(ShortenPath(QStringLiteral("name"), 2, characters), QStringLiteral("name"));
    // A hidden folder is cut like any other, never mistaken for the "..." of an
    // earlier cut (which would show "/name", a path that does not exist).
    EXPECT_EQ(ShortenPath(QStringLiteral("/.ab/name"), 8, characters), QStringLiteral(".../name"));
}

}  // namespace
}  // namespace platform
