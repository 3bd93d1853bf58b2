#include "uninstaller/registry_removal.h"
#include "registry_test_folder.h"
#include "test_files.h"
#include "uninstaller/removal_phases.h"
#include "uninstaller/store_registry_access.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace qbuninst {
namespace {

using platform::RegistryRoot;

// The store, except that the keys named in `undeletable` refuse to go.
class StubbornRegistry : public StoreRegistryAccess {
  public:
    bool deleteKey(RegistryRoot root, const QString& path) override {
        ++deleteCalls;
        if (undeletable.count(path.toLower().toStdString())) {
            return false;
        }
        return StoreRegistryAccess::deleteKey(root, path);
    }
    std::set<std::string> undeletable;
    int deleteCalls = 0;
};

class RegistryRemovalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* path :
             {"Software\\Tessaline\\Kobaru\\Recent\\Deep",
              "Software\\Tessaline\\Kobaru\\Recent\\Other", "Software\\Tessaline\\Kobaru\\Window",
              "Software\\Tessaline\\Sibling"}) {
            ASSERT_TRUE(registry.createKey(RegistryRoot::CurrentUser, path));
        }
        auto key =
            registry.registry().openKey(RegistryRoot::CurrentUser, "Software\\Tessaline\\Kobaru");
        key->writeString("AddName", "_s");
    }
    bool exists(const QString& path) { return registry.keyExists(RegistryRoot::CurrentUser, path); }

    kobaru::testing::RegistryTestFolder folder;
    StubbornRegistry registry;
};

TEST_F(RegistryRemovalTest, NestedKeysGoDepthFirstAndSiblingsStay) {
    EXPECT_TRUE(
        DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, "Software\\Tessaline\\Kobaru"));
    EXPECT_FALSE(exists("Software\\Tessaline\\Kobaru"));
    EXPECT_TRUE(exists("Software\\Tessaline\\Sibling"));
    EXPECT_TRUE(exists("Software\\Tessaline"));
}

TEST_F(RegistryRemovalTest, UndeletableSubKeyStopsTheWalkAndKeepsTheKey) {
    registry.undeletable = {"software\\tessaline\\kobaru\\recent\\deep"};
    EXPECT_FALSE(
        DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, "Software\\Tessaline\\Kobaru"));
    EXPECT_TRUE(exists("Software\\Tessaline\\Kobaru\\Recent\\Deep"));
    EXPECT_TRUE(exists("Software\\Tessaline\\Kobaru"));
    EXPECT_LT(registry.deleteCalls, 10) << "the walk ends";
}

TEST_F(RegistryRemovalTest, ChildOfAMissingKeyOrAnEmptyNameIsNotDeleted) {
    EXPECT_FALSE(DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, "Software\\Nobody",
                                     QString("Kobaru")));
    EXPECT_FALSE(
        DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, "Software\\Tessaline", QString()));
    EXPECT_TRUE(exists("Software\\Tessaline"));
    EXPECT_TRUE(DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, "Software\\Tessaline",
                                    QString("kobaru")));
    EXPECT_FALSE(exists("Software\\Tessaline\\Kobaru"));
}

TEST_F(RegistryRemovalTest, PhaseLogsEachListWithItsRootLabel) {
    QTemporaryDir files;
    const UninstallData data(
        testing::writeFile(files.filePath("data.ini"),
                           "[Registry_LOCAL_MACHINE]\n0=Software\\Missing\n"
                           "[Registry_CURRENT_USER]\n0=Software\\Tessaline\\Kobaru\n1="
                           "Software\\Tessaline\\Sibling\n"));
    testing::RecordingLog log;
    removeRegistryKeys(data, registry, log);
    EXPECT_EQ(log.lines,
              (QStringList{
                  "レジストリ HKEY_CURRENT_USER \\ Software\\Tessaline\\Kobaru を削除しました。",
                  "レジストリ HKEY_CURRENT_USER \\ Software\\Tessaline\\Sibling を削除しました。",
                  "レジストリ HKEY_LOCAL_MACHINE \\ Software\\Missing の削除に失敗しました。",
              }));
}

}  // namespace
}  // namespace qbuninst
