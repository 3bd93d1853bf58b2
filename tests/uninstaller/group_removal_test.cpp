// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/group_removal.h"
#include "registry_test_folder.h"
#include "test_files.h"
#include "uninstaller/removal_phases.h"
#include "uninstaller/store_registry_access.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

// Checks the removal of menu group folders, first one by one through RemoveGroupFolder and then as
// a phase that reads the groups from a data file. Environment variables point the user's and the
// common applications folders into a temporary home, and a registry value supplies a localized
// name for the startup group. The boolean result means that the group counts as done, which is not
// the same as the folder being gone, so the tests check the disk as well.
class GroupRemovalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"data"_s)));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(home.filePath(u"system"_s)));
        auto key = registry.registry().openKey(
            platform::RegistryRoot::CurrentUser,
            u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"_s,
            platform::Registry::OpenMode::CreateIfMissing);
        // Only the last part of this path serves as a group name: "Mein Autostart" is protected
        // below because of this value.
        key->writeString(u"Startup"_s, u"C:\\Users\\me\\Start Menu\\Programs\\Mein Autostart"_s);
    }
    // Makes the parent folders too, so "Tools/Kobaru" works, and leaves the group empty and thus
    // removable.
    QString makeGroup(const QString& group, bool common = false) {
        const QString path =
            home.filePath(common ? u"system/applications/"_s : u"data/applications/"_s) + group;
        QDir().mkpath(path);
        return path;
    }

    // Members are destroyed in reverse order, so the registry access ends before the two folders
    // declared above it.
    QTemporaryDir home;
    kobaru::testing::RegistryTestFolder folder;
    StoreRegistryAccess registry;
};

TEST_F(GroupRemovalTest, EmptyGroupGoesAFullOneStays) {
    const QString empty = makeGroup(u"Kobaru"_s);
    EXPECT_TRUE(RemoveGroupFolder(false, u"Kobaru"_s, registry));
    EXPECT_FALSE(QFileInfo::exists(empty));

    const QString full = makeGroup(u"Tools/Kobaru"_s);
    testing::writeFile(full + u"/kobaru.desktop"_s);
    EXPECT_FALSE(RemoveGroupFolder(false, u"Tools/Kobaru"_s, registry));
    EXPECT_TRUE(QFileInfo::exists(full));

    const QString common = makeGroup(u"Kobaru"_s, true);
    // The user's group of the same name is already gone, so the flag alone must lead to the system
    // folder.
    EXPECT_TRUE(RemoveGroupFolder(true, u"Kobaru"_s, registry));
    EXPECT_FALSE(QFileInfo::exists(common));
}

TEST_F(GroupRemovalTest, StartupGroupsAreNeverRemovedButCountAsDone) {
    // "Kobaru/スタートアップ" shows that the last part of a nested group decides.
    for (const QString& group : {QStringLiteral("Startup"), QStringLiteral("Kobaru/スタートアップ"),
                                 QStringLiteral("ｽﾀｰﾄ ｱｯﾌﾟ"), QStringLiteral("autostart"),
                                 QStringLiteral("Mein Autostart")}) {
        const QString path = makeGroup(group);
        EXPECT_TRUE(RemoveGroupFolder(false, group, registry)) << group.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path)) << group.toStdString();
    }
    // Compared byte for byte: another spelling is an ordinary group.
    const QString other = makeGroup(u"startup"_s);
    EXPECT_TRUE(RemoveGroupFolder(false, u"startup"_s, registry));
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(GroupRemovalTest, PhaseLogsOnlyTheGroupsThatWent) {
    makeGroup(u"Kobaru"_s);
    // Busy holds a file, so its removal fails and it gets no line. Startup keeps its folder but
    // returns true, and so is logged like Kobaru.
    testing::writeFile(makeGroup(u"Busy"_s) + u"/x.desktop"_s);
    makeGroup(u"Startup"_s);
    const UninstallData data(
        testing::writeFile(home.filePath(u"data.ini"_s), "[Group]\n0=Kobaru\n1=Busy\n2=Startup\n"));
    testing::RecordingLog log;
    removeMenuGroups(data, registry, log);
    EXPECT_EQ(log.lines, (QStringList{u"スタートメニューから Kobaru を削除しました。"_s,
                                      u"スタートメニューから Startup を削除しました。"_s}));
}

}  // namespace
}  // namespace qbuninst
