// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/desktop_caches.h"
#include "test_files.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

using testing::writeFile;

// Runs refreshDesktopCaches on real folders below a temporary directory, with the desktop tools
// installed on the machine. The tests write entries or icons, pass their paths in, and judge two
// things: the returned list, which names just the caches that call made, and the bytes of the
// cache on disk. Each test has its own directory, so the order of calls matters only inside a
// test. A file that cannot be opened reads as empty here, so tests that care about a cache being
// absent ask QFile::exists.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DesktopCachesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(u"update-desktop-database"_s).isEmpty()) {
            GTEST_SKIP() << "needs update-desktop-database (desktop-file-utils)";
        }
    }
    // Returns the path of the entry written. Its MimeType line is what puts image/jpeg into the
    // cache.
    QString entry(const QString& relative) {
        return writeFile(dir.filePath(relative),
                         "[Desktop Entry]\nType=Application\nName=Kobaru\nExec=kobaru %F\n"
                         "MimeType=image/jpeg;\n");
    }
    QTemporaryDir dir;
};

// Installing: the cache is made, names the entry for JPEG photos, and is
// reported so that the uninstall takes it away again.
TEST_F(DesktopCachesTest, AMissingMimeCacheIsMadeOnlyWhenAsked) {
    const QString kobaru = entry(u"share/applications/example.kobaru.desktop"_s);
    const QString cache = dir.filePath(u"share/applications/mimeinfo.cache"_s);
    // This call must come before the one with true, which makes the cache for good.
    EXPECT_TRUE(refreshDesktopCaches({kobaru}).isEmpty());
    EXPECT_FALSE(QFile::exists(cache)) << "a folder without a cache is read directly";

    EXPECT_EQ(refreshDesktopCaches({kobaru}, true), QStringList{cache});
    EXPECT_TRUE(contentsOf(cache).contains("image/jpeg=example.kobaru.desktop;"));
}

// Uninstalling: an entry in a menu group below the applications folder
// counts too, and the cache that was there keeps existing without it.
TEST_F(DesktopCachesTest, AnExistingMimeCacheForgetsRemovedEntries) {
    const QString group = entry(u"apps/applications/Kobaru/viewer.desktop"_s);
    const QString cache = dir.filePath(u"apps/applications/mimeinfo.cache"_s);
    writeFile(cache, "[MIME Cache]\n");
    EXPECT_TRUE(refreshDesktopCaches({group}).isEmpty()) << "it existed: nothing was made";
    // An entry's subfolder joins its name with a dash: Kobaru/viewer.desktop is listed as
    // Kobaru-viewer.desktop.
    EXPECT_TRUE(contentsOf(cache).contains("image/jpeg=Kobaru-viewer.desktop;"));

    QFile::remove(group);
    // The path passed no longer exists, as after an uninstall; the folder to refresh has to follow
    // from the path alone.
    refreshDesktopCaches({group});
    EXPECT_TRUE(QFile::exists(cache));
    EXPECT_FALSE(contentsOf(cache).contains("image/jpeg"));
}

TEST_F(DesktopCachesTest, AnIconThemesCacheIsRefreshedWhenThereIsOne) {
    if (QStandardPaths::findExecutable(u"gtk-update-icon-cache"_s).isEmpty()) {
        GTEST_SKIP() << "needs gtk-update-icon-cache";
    }
    const QString icon = writeFile(dir.filePath(u"icons/hicolor/48x48/apps/kobaru.png"_s), "png");
    const QString cache = dir.filePath(u"icons/hicolor/icon-theme.cache"_s);
    refreshDesktopCaches({icon});
    EXPECT_FALSE(QFile::exists(cache)) << "a theme without a cache is read directly";
    writeFile(cache, "stale");
    refreshDesktopCaches({icon});
    EXPECT_NE(contentsOf(cache), QByteArray("stale"));
}

}  // namespace
}  // namespace qbuninst
