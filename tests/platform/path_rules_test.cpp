/*
 * Checks the rules for taking paths apart and shortening them, in two sets: Linux paths as
 * QString, and Windows paths as Shift-JIS bytes in windows_paths. Tables pair an input with its
 * expected result. Where a rule depends on the outside, namely text width or the lookup of long
 * names, the test passes in a small function instead, so the results can be worked out by hand.
 */
#include "platform/path_rules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace platform {
namespace {

// The root keeps its slash as a folder, while other folders lose theirs: "/x.jpg" gives "/", but
// "/a/b/" gives "/a/b" and an empty name. The extension starts at the last dot of the name alone,
// so the dot in "/a.b/c" does not count, and ".hidden" is both name and extension.
TEST(PathRules, SplitsLinuxPaths) {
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

// One delimiter is taken off or put on, no more: "/a//" becomes "/a/" when stripped and stays as
// it is when appended to. An empty folder stays empty, since a slash added to it would turn "no
// folder" into the root.
TEST(PathRules, TrailingDelimiterComesAndGoesOnce) {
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
        EXPECT_EQ(AppendBackslash(QString::fromUtf8(c.folder)), QString::fromUtf8(c.appended))
            << c.folder;
    }
    // The root already ends in a delimiter, so joining must not add a second one.
    EXPECT_EQ(joinPath(QStringLiteral("/"), QStringLiteral("x.jpg")), QStringLiteral("/x.jpg"));
}

TEST(PathRules, FolderCheckFindsFoldersOnly) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("x.jpg")));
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

// The full path is 27 characters wide. At 26 "Program Files" gives way to "...", leaving 17; at 16
// "Tools" goes too, leaving 11; at 10 the leading slash goes, leaving exactly 10. Below that only
// the file name remains, and it is returned even when it is wider than the limit, as with width 0.
TEST(PathRules, ShortenPathCutsLeadingFoldersUntilItFits) {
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
    // With no folder to cut, the leading slash is all that can go; the bare name stays though it
    // is 4 wide and the limit is 2.
    EXPECT_EQ(ShortenPath(QStringLiteral("/name"), 2, characters), QStringLiteral("name"));
    EXPECT_EQ(ShortenPath(QStringLiteral("name"), 2, characters), QStringLiteral("name"));
    // A hidden folder is cut like any other, never mistaken for the "..." of an
    // earlier cut (which would show "/name", a path that does not exist).
    EXPECT_EQ(ShortenPath(QStringLiteral("/.ab/name"), 8, characters), QStringLiteral(".../name"));
}

TEST(PathRules, ExpandLongPathLeavesLinuxPathsAlone) {
    for (const char* path : {"/home/u/x.jpg", "x.jpg", "//server/share/x.jpg", "", "/"}) {
        EXPECT_EQ(ExpandLongPath(QString::fromUtf8(path)), QString::fromUtf8(path));
    }
}

// Shift-JIS: "表" is 0x95 0x5C and "ソ" is 0x83 0x5C; their second byte is a "\".
const QByteArray kTable = "\x95\x5C";
const QByteArray kSo = "\x83\x5C";

// A backslash counts as a delimiter only when it is not the second byte of a two-byte character. A
// plain byte search would split "C:\" + kSo inside its last character and find an empty name.
TEST(WindowsPathRules, TrailByteIsNoDelimiter) {
    const struct {
        QByteArray path;
        QByteArray folder;
        QByteArray name;
    } cases[] = {
        {"C:\\x.jpg", "C:\\", "x.jpg"},
        {"C:x.jpg", "C:", "x.jpg"},
        {"C:\\a\\x.jpg", "C:\\a", "x.jpg"},
        {"C:\\" + kTable + "\\x.jpg", "C:\\" + kTable, "x.jpg"},
        {"C:\\" + kSo, "C:\\", kSo},
        {"\\x.jpg", "\\", "x.jpg"},
        {"x.jpg", "", "x.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windows_paths::folderPart(c.path), c.folder) << c.path.toHex().toStdString();
        EXPECT_EQ(windows_paths::fileNamePart(c.path), c.name) << c.path.toHex().toStdString();
    }
    EXPECT_EQ(windows_paths::extensionPart("C:\\" + kSo + ".JPG"), ".JPG");
    // The Windows rule strips a drive root down to "D:". In the next line the last byte is also
    // 0x5C, but it belongs to kTable and must stay, or half a character would be left.
    // AppendBackslash has to see the same difference and does add a delimiter there.
    EXPECT_EQ(windows_paths::StripTrailingDelimiter("D:\\"), "D:");
    EXPECT_EQ(windows_paths::StripTrailingDelimiter("C:\\" + kTable), "C:\\" + kTable);
    EXPECT_EQ(windows_paths::AppendBackslash("C:\\" + kTable), "C:\\" + kTable + "\\");
    EXPECT_EQ(windows_paths::AppendBackslash("C:\\Temp\\"), "C:\\Temp\\");
    EXPECT_EQ(windows_paths::AppendBackslash(""), "");
}

// The full path is 29 bytes. The drive stays in front of "..." at 19 and 13 bytes, and is dropped
// only when 12 is too narrow for that, which leaves the 10 bytes of "...\Photos".
TEST(WindowsPathRules, ShortenPathKeepsTheDriveToTheLast) {
    const QByteArray path = "C:\\Program Files\\Tools\\Photos";
    const auto bytes = [](const QByteArray& text) { return static_cast<int>(text.size()); };
    EXPECT_EQ(windows_paths::ShortenPath(path, 28, bytes), "C:\\...\\Tools\\Photos");
    EXPECT_EQ(windows_paths::ShortenPath(path, 18, bytes), "C:\\...\\Photos");
    EXPECT_EQ(windows_paths::ShortenPath(path, 12, bytes), "...\\Photos");
    EXPECT_EQ(windows_paths::ShortenPath(path, 9, bytes), "Photos");
    const QByteArray japanese = "C:\\" + kSo + "\\" + kTable + "\\x.jpg";
    // Cutting one folder would give 15 bytes, more than the 14 of the whole path, so both have to
    // go; the result is exactly 12.
    EXPECT_EQ(windows_paths::ShortenPath(japanese, 12, bytes), "C:\\...\\x.jpg");
}

TEST(WindowsPathRules, ExpandLongPathEndsForEveryPath) {
    // Stands in for the file system: the key is the whole short path up to a component, the value
    // the long name of that last component alone.
    const std::map<QByteArray, QByteArray> longNames = {
        {"C:\\PROGRA~1\\KOBARU~1.JPG", "Kobaru photo.jpg"},
        {"C:\\PROGRA~1", "Program Files"},
    };
    // An empty result means that the path has no known long name.
    const auto find = [&](const QByteArray& path) {
        const auto it = longNames.find(path);
        return it == longNames.end() ? QByteArray() : it->second;
    };
    EXPECT_EQ(windows_paths::ExpandLongPath("C:\\PROGRA~1\\KOBARU~1.JPG", find),
              "C:\\Program Files\\Kobaru photo.jpg");
    // Neither the file nor "C:\GONE" is in the map, so both names come back empty and just the
    // drive and the delimiters remain.
    EXPECT_EQ(windows_paths::ExpandLongPath("C:\\GONE\\KOBARU~1.JPG", find), "C:\\\\");
    // None of these starts with a drive, and each must come back unchanged.
    for (const QByteArray path : {"\\\\server\\share\\x.jpg", "relative\\x.jpg", "x.jpg", ""}) {
        EXPECT_EQ(windows_paths::ExpandLongPath(path, find), path);
    }
}

}  // namespace
}  // namespace platform
