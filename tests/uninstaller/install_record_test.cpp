// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/install_record.h"
#include "test_files.h"
#include "uninstaller/uninstall_data.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

using platform::RegistryRoot;
using testing::writeFile;

// Checks how the list of things to uninstall is put together. mergeUninstallData joins the text of
// a new record with that of an earlier one, and recordNewRegistryKeys adds to a data file on disk
// the keys and store folders that are still missing. Both results are read back through
// UninstallData, so the tests compare parsed lists and not raw text. Order is part of what they
// check: a folder or key can go only when empty, so deeper ones must come first.
class InstallRecordTest : public ::testing::Test {
  protected:
    // Goes through a file because UninstallData is built from a path.
    UninstallData dataOf(const QByteArray& text) {
        return UninstallData(writeFile(dir.filePath(u"data.ini"_s), text));
    }
    // A trailing slash in the argument is kept; it marks a folder in the Files list.
    QString at(const char* path) const { return dir.filePath(QLatin1String(path)); }

    QTemporaryDir dir;
};

// A reinstallation finds the folders and keys the first installation made
// already there: they come from the earlier record, and every folder and
// key still comes after the ones below it.
TEST_F(InstallRecordTest, ReinstallKeepsWhatTheEarlierInstallationRecorded) {
    // Of the files named in the two records this is the only one on disk. The current record's
    // p/bin/kobaru is kept without existing, while gone.html, which only the earlier record names,
    // is dropped.
    const QString kept = writeFile(at("p/share/old.html"));
    const QByteArray current =
        "[Options]\nUninstallKey=Kobaru\n[Files]\n0=" + at("p/bin/kobaru").toUtf8() +
        "\n1=" + at("p/bin/").toUtf8() +
        "\n[Group]\nCommonGroup=0\n0=Kobaru\n"
        "[Registry_CURRENT_USER]\n0=Software\\Tessaline\\Kobaru\n";
    // The folders and keys are listed here with parents first, so the expected order below can
    // come only from sorting: p/, p/share/, p/bin/ turn into p/bin/, p/share/, p/.
    const QByteArray earlier =
        "[Options]\nUninstallKey=Old\n[Files]\n0=" + at("p/bin/kobaru").toUtf8() +
        "\n1=" + kept.toUtf8() + "\n2=" + at("p/share/gone.html").toUtf8() +
        "\n3=" + at("p/").toUtf8() + "\n4=" + at("p/share/").toUtf8() +
        "\n5=" + at("p/bin/").toUtf8() +
        "\n[Group]\n0=Kobaru\n"
        "[RegistryIfEmpty_CURRENT_USER]\n0=Software\n"
        "1=Software\\Tessaline\n"
        "[RegistryIfEmpty_LOCAL_MACHINE]\n0=SOFTWARE\\Microsoft\n";
    const UninstallData data = dataOf(mergeUninstallData(current, earlier));

    // Both records set this option, and the current one wins.
    EXPECT_EQ(data.uninstallKey(), QStringLiteral("Kobaru"));
    EXPECT_EQ(data.list(sections::kFiles),
              (QStringList{at("p/bin/kobaru"), kept, at("p/bin/"), at("p/share/"), at("p/")}))
        << "a file that is gone is dropped; folders deepest first";
    EXPECT_EQ(data.list(sections::kGroup), QStringList{u"Kobaru"_s});
    EXPECT_EQ(data.list(sections::registryTreesSection(RegistryRoot::CurrentUser)),
              QStringList{u"Software\\Tessaline\\Kobaru"_s});
    EXPECT_EQ(data.list(sections::registryIfEmptySection(RegistryRoot::CurrentUser)),
              (QStringList{u"Software\\Tessaline"_s, u"Software"_s}));
    // The current record has no such section; it is carried over whole from the earlier one.
    EXPECT_EQ(data.list(sections::registryIfEmptySection(RegistryRoot::LocalMachine)),
              QStringList{u"SOFTWARE\\Microsoft"_s});
}

// Only what does not exist yet is recorded: a key or folder of the user's
// is never listed, so never removed.
TEST_F(InstallRecordTest, RecordsOnlyTheKeysAndFoldersThatAreMissing) {
    // Constructing the registry makes no folder yet, so all three levels from config/ down are
    // still missing when the first call looks.
    platform::Registry registry(at("config/kobaru/registry"));
    const QString data = writeFile(at("data.ini"), "[Options]\nUninstallKey=Kobaru\n");
    ASSERT_TRUE(recordNewRegistryKeys(data, registry, RegistryRoot::CurrentUser,
                                      u"Software\\Tessaline\\K"_s));
    EXPECT_EQ(UninstallData(data).list(sections::kFiles),
              (QStringList{at("config/kobaru/registry/"), at("config/kobaru/"), at("config/")}));
    // The key passed in is not listed, only its missing parents: Software\Tessaline\K gives
    // Software\Tessaline and then Software.
    EXPECT_EQ(UninstallData(data).list(sections::registryIfEmptySection(RegistryRoot::CurrentUser)),
              (QStringList{u"Software\\Tessaline"_s, u"Software"_s}));

    // The user's own key above the entry, and the store, exist now.
    ASSERT_TRUE(registry.openKey(RegistryRoot::LocalMachine, u"SOFTWARE\\Vendor"_s,
                                 platform::Registry::OpenMode::CreateIfMissing));
    ASSERT_TRUE(recordNewRegistryKeys(data, registry, RegistryRoot::LocalMachine,
                                      u"SOFTWARE\\Vendor\\Uninstall\\Kobaru"_s));
    // The three folders of the first call are still the whole list, since the store now exists.
    EXPECT_EQ(UninstallData(data).list(sections::kFiles).size(), 3) << "nothing twice";
    // SOFTWARE\Vendor exists, and with it SOFTWARE, so Uninstall is the one missing parent.
    EXPECT_EQ(
        UninstallData(data).list(sections::registryIfEmptySection(RegistryRoot::LocalMachine)),
        QStringList{u"SOFTWARE\\Vendor\\Uninstall"_s});
}

}  // namespace
}  // namespace qbuninst
