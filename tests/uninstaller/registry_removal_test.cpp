// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/registry_removal.h"
#include "registry_test_folder.h"
#include "test_files.h"
#include "uninstaller/removal_phases.h"
#include "uninstaller/store_registry_access.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

using platform::RegistryRoot;

// The store, except that the keys named in `undeletable` refuse to go.
class StubbornRegistry : public StoreRegistryAccess {
  public:
    // The path is lowered before the lookup, so entries in `undeletable` must be written in lower
    // case or they match nothing. The count goes up before that check, so deleteCalls counts
    // attempts, refused ones included.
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

// Each test starts from the same small tree: Kobaru with Recent\Deep, Recent\Other and Window
// below it, and Sibling next to it. `folder` is declared before `registry`, so it is set up first
// and outlives it.
class RegistryRemovalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const QString& path :
             {u"Software\\Tessaline\\Kobaru\\Recent\\Deep"_s,
              u"Software\\Tessaline\\Kobaru\\Recent\\Other"_s,
              u"Software\\Tessaline\\Kobaru\\Window"_s, u"Software\\Tessaline\\Sibling"_s}) {
            ASSERT_TRUE(registry.createKey(RegistryRoot::CurrentUser, path));
        }
        // Gives Kobaru a value as well as subkeys, so deleting it has to cope with both.
        auto key = registry.registry().openKey(RegistryRoot::CurrentUser,
                                               u"Software\\Tessaline\\Kobaru"_s);
        key->writeString(u"AddName"_s, u"_s"_s);
    }
    bool exists(const QString& path) { return registry.keyExists(RegistryRoot::CurrentUser, path); }

    kobaru::testing::RegistryTestFolder folder;
    StubbornRegistry registry;
};

TEST_F(RegistryRemovalTest, NestedKeysGoDepthFirstAndSiblingsStay) {
    EXPECT_TRUE(
        DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, u"Software\\Tessaline\\Kobaru"_s));
    EXPECT_FALSE(exists(u"Software\\Tessaline\\Kobaru"_s));
    EXPECT_TRUE(exists(u"Software\\Tessaline\\Sibling"_s));
    EXPECT_TRUE(exists(u"Software\\Tessaline"_s));
}

TEST_F(RegistryRemovalTest, UndeletableSubKeyStopsTheWalkAndKeepsTheKey) {
    // Written in lower case to match the lookup in deleteKey. Deep is the innermost key, so a
    // refusal there must also keep Recent and Kobaru, which still hold it.
    registry.undeletable = {"software\\tessaline\\kobaru\\recent\\deep"};
    EXPECT_FALSE(
        DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, u"Software\\Tessaline\\Kobaru"_s));
    EXPECT_TRUE(exists(u"Software\\Tessaline\\Kobaru\\Recent\\Deep"_s));
    EXPECT_TRUE(exists(u"Software\\Tessaline\\Kobaru"_s));
    // Kobaru and the keys below it are five, so one attempt at each stays under 10, while repeated
    // attempts at the refused key would push the count past it.
    EXPECT_LT(registry.deleteCalls, 10) << "the walk ends";
}

// The form with a child name returns false for a missing parent and for an empty name. Without the
// second rule an empty name could address the parent itself, hence the check that Tessaline is
// still there. The last call passes "kobaru" for a key made as "Kobaru": names match without
// regard to case.
TEST_F(RegistryRemovalTest, ChildOfAMissingKeyOrAnEmptyNameIsNotDeleted) {
    EXPECT_FALSE(DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, u"Software\\Nobody"_s,
                                     QString(u"Kobaru"_s)));
    EXPECT_FALSE(DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, u"Software\\Tessaline"_s,
                                     QString()));
    EXPECT_TRUE(exists(u"Software\\Tessaline"_s));
    EXPECT_TRUE(DeleteRegistryEntry(registry, RegistryRoot::CurrentUser, u"Software\\Tessaline"_s,
                                    QString(u"kobaru"_s)));
    EXPECT_FALSE(exists(u"Software\\Tessaline\\Kobaru"_s));
}

// The data file lists LOCAL_MACHINE first, yet the CURRENT_USER lines come first in the log: the
// order of the roots is set by the phase, not by the file. A key that does not exist still gets a
// line, with the failure wording.
TEST_F(RegistryRemovalTest, PhaseLogsEachListWithItsRootLabel) {
    QTemporaryDir files;
    const UninstallData data(
        testing::writeFile(files.filePath(u"data.ini"_s),
                           "[Registry_LOCAL_MACHINE]\n0=Software\\Missing\n"
                           "[Registry_CURRENT_USER]\n0=Software\\Tessaline\\Kobaru\n1="
                           "Software\\Tessaline\\Sibling\n"));
    testing::RecordingLog log;
    removeRegistryKeys(data, registry, log);
    EXPECT_EQ(
        log.lines,
        (QStringList{
            u"レジストリ HKEY_CURRENT_USER \\ Software\\Tessaline\\Kobaru を削除しました。"_s,
            u"レジストリ HKEY_CURRENT_USER \\ Software\\Tessaline\\Sibling を削除しました。"_s,
            u"レジストリ HKEY_LOCAL_MACHINE \\ Software\\Missing の削除に失敗しました。"_s,
        }));
}

}  // namespace
}  // namespace qbuninst
