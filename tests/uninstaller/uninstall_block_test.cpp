// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/uninstall_block.h"
#include "uninstaller/block_packer.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

// Checks the block that carries the uninstall data behind a program's own bytes: a marker, a line
// end and a body masked by XOR. The table of cases fixes where the body starts, and the
// ProgramFileTest cases pack a block into a file, read it back and unmask it. The marker is
// spelled out here and not taken from blockMarker(), so a change to the product's marker makes the
// tests fail.
const QByteArray kMarker = "[Quillbay Uninstaller]";

// UnscrambleBody works in place, so the text is taken by value and the caller's copy stays as it
// was. The same call masks and unmasks.
QByteArray scrambled(QByteArray text) {
    UnscrambleBody(text);
    return text;
}

struct OffsetCase {
    const char* name;
    QByteArray bytes;
    // Offset of the body from the start of the file; 0 means that there is no block.
    qint64 expected;
};

class FindBlockOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(FindBlockOffsetTest, FindsTheBodyAfterTheFirstMarker) {
    QByteArray bytes = GetParam().bytes;
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Starts the search away from the beginning, to show that it rewinds by itself. The modulo
    // keeps the position inside the file: an empty one gives 5 % 1 = 0.
    file.seek(5 % (bytes.size() + 1));
    EXPECT_EQ(FindBlockOffset(file), GetParam().expected);
    EXPECT_EQ(file.pos(), 0) << "the position goes back to the start";
}

// The marker has 22 bytes and the line end counts as 2, so AtTheStart gives 24 and TwoMarkers 2 +
// 22 + 2 = 26, from the first marker. OneByteAfter gives 3 + 22 + 2 = 27 in a file of 26 bytes:
// the offset may lie past the end. A marker with nothing behind it counts as no block. The names
// become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindBlockOffsetTest,
    ::testing::Values(OffsetCase{"NoMarker", "program bytes [Quillbay Uninstaller", 0},
                      OffsetCase{"OnlyTheMarker", kMarker, 0},
                      OffsetCase{"MarkerEndingTheFile", "ab" + kMarker, 0},
                      OffsetCase{"AtTheStart", kMarker + "\r\nx", 24},
                      OffsetCase{"OneByteAfter", "abc" + kMarker + "\r", 27},
                      OffsetCase{"TwoMarkers", "ab" + kMarker + "\r\n" + kMarker + "\r\nz", 26},
                      OffsetCase{"Empty", "", 0}),
    [](const ::testing::TestParamInfo<OffsetCase>& param) { return param.param.name; });

TEST(UninstallBlock, MarkerIsComposedAtRunTime) {
    EXPECT_EQ(blockMarker(), kMarker);
}

TEST(UninstallBlock, ScramblingIsItsOwnInverseAndChangesEveryByte) {
    const QByteArray plain = "[Files]\r\n0=/opt/こばる/bin/kobaru\r\n";
    const QByteArray masked = scrambled(plain);
    ASSERT_EQ(masked.size(), plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // The XOR of two chars is an int and can be negative where char is signed; the cast brings
        // it back to one byte before the comparison.
        EXPECT_EQ(static_cast<std::uint8_t>(masked[i] ^ plain[i]), kBodyMask);
    }
    EXPECT_EQ(scrambled(masked), plain);
}

class ProgramFileTest : public ::testing::Test {
  protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir folder;
};

TEST_F(ProgramFileTest, PackedProgramReadsBackThePlainBody) {
    // The literal is split because "\x7fE" would be read as one longer hex escape. The length 56
    // is 1 byte plus the 55 that follow. The text holds the marker's pieces but never the whole
    // marker, so the packer must accept it.
    const QByteArray program(
        "\x7f"
        "ELF program image with ] and [ and Quillbay Uninstaller",
        56);
    const QByteArray body = "[Options]\r\nUninstallKey=Kobaru\r\n[Files]\r\n0=/a b/c\r\n";
    const QString source = write(u"qbuninst"_s, program);
    const QString packed = folder.filePath(u"packed"_s);
    ASSERT_EQ(packProgram(source, body, packed), PackResult::Packed);
    EXPECT_TRUE(QFile::permissions(packed) & QFile::ExeOwner);

    QFile file(packed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    EXPECT_TRUE(all.startsWith(program));
    // 24 is the marker's 22 bytes and the two of the line end; the body starts right behind.
    EXPECT_EQ(all.mid(program.size(), 24), kMarker + "\r\n");

    std::optional<QByteArray> read = ReadAppendedBlock(packed);
    ASSERT_TRUE(read.has_value());
    // ReadAppendedBlock returns the body still masked; unmasking is left to the caller.
    UnscrambleBody(*read);
    EXPECT_EQ(*read, body);
}

TEST_F(ProgramFileTest, ProgramWithoutBlockOrMissingGivesNothing) {
    EXPECT_FALSE(ReadAppendedBlock(write(u"plain"_s, "just a program")).has_value());
    EXPECT_FALSE(ReadAppendedBlock(folder.filePath(u"missing"_s)).has_value());
    // A marker and a single byte: a block without a body.
    const std::optional<QByteArray> empty =
        ReadAppendedBlock(write(u"short"_s, "x" + kMarker + "\r"));
    // The file has 24 bytes and the body would start at 1 + 22 + 2 = 25. That counts as a block
    // with an empty body, which callers can tell from no block at all.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

// A second block would never be read, since the first marker in the file wins. The refusal must
// come before the output file is made.
TEST_F(ProgramFileTest, PackerRefusesAProgramThatAlreadyHasAMarker) {
    const QString source = write(u"twice"_s, "image" + kMarker + "\r\nold");
    EXPECT_EQ(packProgram(source, "[Options]", folder.filePath(u"out"_s)),
              PackResult::SourceHasBlock);
    EXPECT_FALSE(QFile::exists(folder.filePath(u"out"_s)));
    EXPECT_EQ(packProgram(folder.filePath(u"missing"_s), "", folder.filePath(u"out"_s)),
              PackResult::SourceUnreadable);
}

// A whole marker inside the program would be found before the one of an appended block, and
// packProgram would refuse the program as its source.
TEST(UninstallBlock, BuiltUninstallerNeverHoldsTheMarkerWhole) {
    QFile program(QStringLiteral(QBUNINST_PATH));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly)) << QBUNINST_PATH;
    EXPECT_FALSE(program.readAll().contains(kMarker));
}

}  // namespace
}  // namespace qbuninst
