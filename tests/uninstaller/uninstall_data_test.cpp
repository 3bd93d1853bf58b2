#include "uninstaller/uninstall_data.h"
#include "test_files.h"
#include "uninstaller/first_stage.h"
#include "uninstaller/removal_phases.h"
#include "uninstaller/texts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qbuninst {
namespace {

using testing::writeFile;

class UninstallDataTest : public ::testing::Test {
  protected:
    UninstallData dataWith(const QByteArray& text) {
        return UninstallData(writeFile(folder.filePath("data.ini"), text));
    }
    QTemporaryDir folder;
};

struct ListCase {
    const char* name;
    QByteArray text;
    QStringList expected;
};

class ListTest : public UninstallDataTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListTest, EndsAtTheFirstEmptyOrMissingKey) {
    EXPECT_EQ(dataWith(GetParam().text).list("Files"), GetParam().expected);
}

QByteArray twelveEntries() {
    QByteArray text = "[Files]\r\n";
    for (int i = 0; i < 12; ++i) {
        text += QByteArray::number(i) + "=/f" + QByteArray::number(i) + "\r\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListTest,
    ::testing::Values(ListCase{"Gap", "[Files]\n0=/a\n1=/b\n3=/d\n", {"/a", "/b"}},
                      ListCase{"EmptyFirst", "[Files]\n0=\n1=/b\n", {}},
                      ListCase{"NoSection", "[Group]\n0=x\n", {}},
                      ListCase{"Twelve",
                               twelveEntries(),
                               {"/f0", "/f1", "/f2", "/f3", "/f4", "/f5", "/f6", "/f7", "/f8",
                                "/f9", "/f10", "/f11"}},
                      ListCase{"CaseOfSectionIgnored", "[FILES]\n0=/a\n", {"/a"}}),
    [](const ::testing::TestParamInfo<ListCase>& param) { return param.param.name; });

TEST_F(UninstallDataTest, LongPathsAreReadWhole) {
    const QString longPath = QStringLiteral("/") + QString(300, u'あ') + QStringLiteral("/file");
    const UninstallData data = dataWith("[Files]\n0=" + longPath.toUtf8() + "\n");
    EXPECT_EQ(data.list("Files"), QStringList{longPath});
}

TEST_F(UninstallDataTest, OptionsAndGeneralEntries) {
    UninstallData data = dataWith("[Options]\nUninstallKey=Kobaru\n[Group]\nCommonGroup=1\n");
    EXPECT_EQ(data.uninstallKey(), QStringLiteral("Kobaru"));
    EXPECT_TRUE(data.commonGroup());
    EXPECT_EQ(data.sourceProcess(), -1);
    EXPECT_TRUE(data.uninstFile().isEmpty());
    ASSERT_TRUE(data.writeGeneral("/opt/k/bin/qbuninst", 4242));
    EXPECT_EQ(data.uninstFile(), QStringLiteral("/opt/k/bin/qbuninst"));
    EXPECT_EQ(data.sourceProcess(), 4242);
    EXPECT_EQ(data.uninstallKey(), QStringLiteral("Kobaru"));
}

TEST_F(UninstallDataTest, FolderEntriesAreKeptForTheEndNotDeleted) {
    const QString a = writeFile(folder.filePath("app/a"));
    const QString sub = folder.filePath("app/sub/");
    writeFile(sub + "keep");
    const QString b = writeFile(folder.filePath("app/b"));
    const UninstallData data = dataWith(
        ("[Files]\n0=" + a + "\n1=" + sub + "\n2=" + b + "\n3=" + folder.filePath("gone") + "\n")
            .toUtf8());
    testing::RecordingLog log;
    EXPECT_EQ(removeInstalledFiles(data, log), QStringList{sub});
    EXPECT_EQ(log.lines,
              (QStringList{
                  texts::kFilePrefix + " " + a + " " + texts::kDeleted,
                  texts::kFilePrefix + " " + b + " " + texts::kDeleted,
                  texts::kFilePrefix + " " + folder.filePath("gone") + " " + texts::kDeleteFailed,
              }));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(sub + "keep"));
}

TEST_F(UninstallDataTest, TheDataFileNeverReplacesAnotherOne) {
    const QString path = dataFilePath(folder.path(), 7);
    EXPECT_EQ(path, folder.filePath("$$$qbuninst7.ini"));
    ASSERT_EQ(writeDataFile(path, "[Options]\nUninstallKey=A\n"), DataFileResult::Written);
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    // Another uninstaller in the same millisecond finds the name taken.
    EXPECT_EQ(writeDataFile(path, "[Options]\nUninstallKey=B\n"), DataFileResult::NameTaken);
    EXPECT_EQ(UninstallData(path).uninstallKey(), QStringLiteral("A"));
    EXPECT_EQ(writeDataFile(folder.filePath("missing/x.ini"), "x"), DataFileResult::Failed);
}

}  // namespace
}  // namespace qbuninst
