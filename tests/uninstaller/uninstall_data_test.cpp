// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/uninstall_data.h"
#include "test_files.h"
#include "uninstaller/first_stage.h"
#include "uninstaller/removal_phases.h"
#include "uninstaller/texts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

using testing::writeFile;

// Checks how the uninstaller reads its data file, removes the listed files, and creates the data
// file and the program copy. Tests of the reader put INI text into a file through the fixture and
// compare what the accessors return. The removal test also needs installed files on disk, and
// compares the recorded log lines and what is left afterwards. The last two tests call the writing
// functions directly and look at results, permissions and contents.
class UninstallDataTest : public ::testing::Test {
  protected:
    UninstallData dataWith(const QByteArray& text) {
        return UninstallData(writeFile(folder.filePath(u"data.ini"_s), text));
    }
    // GoogleTest builds a new fixture for each test, so a fixed name such as data.ini cannot meet
    // a file from another test. The folder is deleted with the fixture.
    QTemporaryDir folder;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ListCase {
    const char* name;
    QByteArray text;
    QStringList expected;
};

class ListTest : public UninstallDataTest, public ::testing::WithParamInterface<ListCase> {};

// Keys count up from 0. In "Gap" key 2 is missing, so the list is /a and /b, and key 3 is not
// reached.
TEST_P(ListTest, EndsAtTheFirstEmptyOrMissingKey) {
    EXPECT_EQ(dataWith(GetParam().text).list(u"Files"_s), GetParam().expected);
}

// Twelve entries reach two-digit keys: sorted as text, 10 and 11 would come before 2, and the
// expected order would not match. The lines end in CR LF, which must not stay in the values.
QByteArray twelveEntries() {
    QByteArray text = "[Files]\r\n";
    for (int i = 0; i < 12; ++i) {
        text += QByteArray::number(i) + "=/f" + QByteArray::number(i) + "\r\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListTest,
    ::testing::Values(ListCase{"Gap", "[Files]\n0=/a\n1=/b\n3=/d\n", {u"/a"_s, u"/b"_s}},
                      ListCase{"EmptyFirst", "[Files]\n0=\n1=/b\n", {}},
                      ListCase{"NoSection", "[Group]\n0=x\n", {}},
                      ListCase{"Twelve",
                               twelveEntries(),
                               {u"/f0"_s, u"/f1"_s, u"/f2"_s, u"/f3"_s, u"/f4"_s, u"/f5"_s,
                                u"/f6"_s, u"/f7"_s, u"/f8"_s, u"/f9"_s, u"/f10"_s, u"/f11"_s}},
                      ListCase{"CaseOfSectionIgnored", "[FILES]\n0=/a\n", {u"/a"_s}}),
    [](const ::testing::TestParamInfo<ListCase>& param) { return param.param.name; });

TEST_F(UninstallDataTest, LongPathsAreReadWhole) {
    // 306 characters, or 906 bytes in UTF-8 since each あ takes three: a reader with a small fixed
    // buffer would cut it. The path is only read as text, so no such file is needed.
    const QString longPath = QStringLiteral("/") + QString(300, u'あ') + QStringLiteral("/file");
    const UninstallData data = dataWith("[Files]\n0=" + longPath.toUtf8() + "\n");
    EXPECT_EQ(data.list(u"Files"_s), QStringList{longPath});
}

TEST_F(UninstallDataTest, OptionsAndGeneralEntries) {
    UninstallData data = dataWith("[Options]\nUninstallKey=Kobaru\n[Group]\nCommonGroup=1\n");
    EXPECT_EQ(data.uninstallKey(), QStringLiteral("Kobaru"));
    EXPECT_TRUE(data.commonGroup());
    // -1 stands for no process recorded yet.
    EXPECT_EQ(data.sourceProcess(), -1);
    EXPECT_TRUE(data.uninstFile().isEmpty());
    ASSERT_TRUE(data.writeGeneral(u"/opt/k/bin/qbuninst"_s, 4242));
    // The same object must show the written values without being opened again, and the entries of
    // the other sections must survive the write.
    EXPECT_EQ(data.uninstFile(), QStringLiteral("/opt/k/bin/qbuninst"));
    EXPECT_EQ(data.sourceProcess(), 4242);
    EXPECT_EQ(data.uninstallKey(), QStringLiteral("Kobaru"));
}

TEST_F(UninstallDataTest, FolderEntriesAreKeptForTheEndNotDeleted) {
    const QString a = writeFile(folder.filePath(u"app/a"_s));
    // The closing slash marks the entry as a folder.
    const QString sub = folder.filePath(u"app/sub/"_s);
    writeFile(sub + u"keep"_s);
    const QString b = writeFile(folder.filePath(u"app/b"_s));
    const UninstallData data = dataWith((u"[Files]\n0="_s + a + u"\n1="_s + sub + u"\n2="_s + b +
                                         u"\n3="_s + folder.filePath(u"gone"_s) + u"\n"_s)
                                            .toUtf8());
    testing::RecordingLog log;
    // The folder comes back as it was listed, slash included, and gets no log line. The entry
    // after it is still removed, and the file that does not exist is logged as a failure.
    EXPECT_EQ(removeInstalledFiles(data, log), QStringList{sub});
    EXPECT_EQ(log.lines, (QStringList{
                             texts::kFilePrefix + u" "_s + a + u" "_s + texts::kDeleted,
                             texts::kFilePrefix + u" "_s + b + u" "_s + texts::kDeleted,
                             texts::kFilePrefix + u" "_s + folder.filePath(u"gone"_s) + u" "_s +
                                 texts::kDeleteFailed,
                         }));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(sub + u"keep"_s));
}

TEST_F(UninstallDataTest, TheDataFileNeverReplacesAnotherOne) {
    const QString path = dataFilePath(folder.path(), 7);
    EXPECT_EQ(path, folder.filePath(u"$$$qbuninst7.ini"_s));
    ASSERT_EQ(writeDataFile(path, "[Options]\nUninstallKey=A\n"), DataFileResult::Written);
    // The mask is hexadecimal, as Qt's flags are: it keeps the user, group and other digits and
    // drops the separate owner digit. Read and write for the user give 0x0600.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    // Another uninstaller in the same millisecond finds the name taken.
    EXPECT_EQ(writeDataFile(path, "[Options]\nUninstallKey=B\n"), DataFileResult::NameTaken);
    // The refused write must leave the first content as it was, not emptied.
    EXPECT_EQ(UninstallData(path).uninstallKey(), QStringLiteral("A"));
    // A missing folder is told apart from a taken name.
    EXPECT_EQ(writeDataFile(folder.filePath(u"missing/x.ini"_s), "x"), DataFileResult::Failed);
}

// Another run's copy under the shared name is replaced whole by one that
// only the user may run, and nothing of the writing is left beside it.
TEST_F(UninstallDataTest, TheProgramCopyReplacesAnotherRunsCopyWhole) {
    // The length is passed because the bytes contain a zero, where a plain literal would end. The
    // literal is split after \x7f because the E would otherwise be read as another hex digit.
    const QByteArray program("\x7f" "ELF program bytes\0and more", 26);
    const QString image = writeFile(folder.filePath(u"image/qbuninst"_s), program);
    const QString copy = writeFile(folder.filePath(u"run/qbuninst.bin"_s), "another run's copy");
    ASSERT_TRUE(copyProgram(image, copy));
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), program);
    EXPECT_EQ(QFileInfo(copy).permissions() & 0x0777,
              QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(QFileInfo(copy).permissions() & 0x0077, 0);
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(folder.filePath(u"run"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                         QDir::Hidden | QDir::System),
              QStringList{u"qbuninst.bin"_s});
    EXPECT_FALSE(copyProgram(folder.filePath(u"image/missing"_s), copy));
}

}  // namespace
}  // namespace qbuninst
