#include "uninstaller/group_removal.h"
#include "registry_test_folder.h"
#include "test_files.h"
#include "uninstaller/removal_phases.h"
#include "uninstaller/store_registry_access.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qbuninst {
namespace {

class GroupRemovalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(home.filePath("system")));
        auto key = registry.registry().openKey(
            platform::RegistryRoot::CurrentUser,
            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
            platform::Registry::OpenMode::CreateIfMissing);
        key->writeString("Startup", "C:\\Users\\me\\Start Menu\\Programs\\Mein Autostart");
    }
    QString makeGroup(const QString& group, bool common = false) {
        const QString path =
            home.filePath(common ? "system/applications/" : "data/applications/") + group;
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir home;
    kobaru::testing::RegistryTestFolder folder;
    StoreRegistryAccess registry;
};

TEST_F(GroupRemovalTest, EmptyGroupGoesAFullOneStays) {
    const QString empty = makeGroup("Kobaru");
    EXPECT_TRUE(RemoveGroupFolder(false, "Kobaru", registry));
    EXPECT_FALSE(QFileInfo::exists(empty));

    const QString full = makeGroup("Tools/Kobaru");
    testing::writeFile(full + "/kobaru.desktop");
    EXPECT_FALSE(RemoveGroupFolder(false, "Tools/Kobaru", registry));
    EXPECT_TRUE(QFileInfo::exists(full));

    const QString common = makeGroup("Kobaru", true);
    EXPECT_TRUE(RemoveGroupFolder(true, "Kobaru", registry));
    EXPECT_FALSE(QFileInfo::exists(common));
}

TEST_F(GroupRemovalTest, StartupGroupsAreNeverRemovedButCountAsDone) {
    for (const QString& group : {QStringLiteral("Startup"), QStringLiteral("Kobaru/スタートアップ"),
                                 QStringLiteral("ｽﾀｰﾄ ｱｯﾌﾟ"), QStringLiteral("autostart"),
                                 QStringLiteral("Mein Autostart")}) {
        const QString path = makeGroup(group);
        EXPECT_TRUE(RemoveGroupFolder(false, group, registry)) << group.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path)) << group.toStdString();
    }
    // Compared byte for byte: another spelling is an ordinary group.
    const QString other = makeGroup("startup");
    EXPECT_TRUE(RemoveGroupFolder(false, "startup", registry));
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(GroupRemovalTest, PhaseLogsOnlyTheGroupsThatWent) {
    makeGroup("Kobaru");
    testing::writeFile(makeGroup("Busy") + "/x.desktop");
    makeGroup("Startup");
    const UninstallData data(
        testing::writeFile(home.filePath("data.ini"), "[Group]\n0=Kobaru\n1=Busy\n2=Startup\n"));
    testing::RecordingLog log;
    removeMenuGroups(data, registry, log);
    EXPECT_EQ(log.lines, (QStringList{"スタートメニューから Kobaru を削除しました。",
                                      "スタートメニューから Startup を削除しました。"}));
}

}  // namespace
}  // namespace qbuninst
