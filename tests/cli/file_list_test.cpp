// SPDX-License-Identifier: GPL-3.0-or-later
// The file list parser on its own: entries byte for byte, whatever block
// sizes the bytes arrive in, and the bounds that keep an endless list cheap.
#include "cli/file_list.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>

namespace kobaru::cli {
namespace {

// What one reading of a list gives back. Entries delivered before a failure stay in it, so a case
// can expect both entries and an error; error stays empty when the parser reaches End.
struct Parsed {
    QList<QByteArray> entries;
    QString error;
};

// Plays the part of the input: it asks for entries until the parser wants more, then hands over at
// most block bytes. Fifteen bytes in blocks of 7 arrive as 7, 7 and 1.
Parsed parse(const QByteArray& bytes, ListSeparator separator, qsizetype block) {
    FileListParser parser(separator);
    Parsed parsed;
    qsizetype offset = 0;
    QByteArray entry;
    for (;;) {
        switch (parser.next(entry)) {
            case FileListParser::Status::Entry:
                parsed.entries.append(entry);
                continue;
            case FileListParser::Status::NeedMore:
                if (offset == bytes.size()) {
                    // The end is told only once the bytes are used up and the parser asks again,
                    // so a last entry without a separator, such as "last.jpg" below, still comes
                    // out.
                    parser.endOfInput();
                } else {
                    const qsizetype n = std::min(block, bytes.size() - offset);
                    parser.append(bytes.constData() + offset, n);
                    offset += n;
                }
                continue;
            case FileListParser::Status::End:
                return parsed;
            case FileListParser::Status::Failed:
                parsed.error = parser.error();
                return parsed;
        }
    }
}

// One input with what must come of it; the same expectation holds for every block size.
struct Case {
    const char* name;
    QByteArray bytes;
    ListSeparator separator;
    QList<QByteArray> entries;
    QString error;  // a part of the failure's text; empty: read to its end
};

TEST(FileListParserTest, EntriesAndFailuresWhateverTheBlocks) {
    // The bound is inclusive: an entry of exactly this many bytes passes, and one more "x" makes
    // it fail, both before a separator and at the end of the input.
    const QByteArray longest(kMaxListEntryBytes, 'x');
    // Inputs with a NUL inside a literal carry their length (15, 18), as QByteArray would
    // otherwise stop at the first NUL. Empty entries are dropped from the result but still
    // numbered: after "a.jpg" as entry 1, the 4097th blank in a row is entry 4098. In "blank runs"
    // the first NUL ends "a.jpg" and the rest make exactly the longest run allowed; having it
    // twice shows that the count starts anew after a real entry.
    const Case cases[] = {
        {"lines", QByteArray("a.jpg\n\n b .jpg\r\nlast.jpg"), ListSeparator::Newline,
         {"a.jpg", " b .jpg\r", "last.jpg"}, {}},
        {"nul", QByteArray("a\nb.jpg\0\0c.jpg\0", 15), ListSeparator::Nul, {"a\nb.jpg", "c.jpg"}, {}},
        {"raw bytes", QByteArray("\x83\x4A\xFF.jpg\n"), ListSeparator::Newline, {"\x83\x4A\xFF.jpg"}, {}},
        {"empty", QByteArray(), ListSeparator::Newline, {}, {}},
        {"the longest entry", longest + '\n' + longest, ListSeparator::Newline, {longest, longest}, {}},
        {"one byte too long", "ok\n" + longest + "x\n", ListSeparator::Newline, {"ok"},
         QStringLiteral("2 番目の項目が長すぎます")},
        {"too long at the end", longest + 'x', ListSeparator::Newline, {},
         QStringLiteral("1 番目の項目が長すぎます")},
        {"nul without -0", QByteArray("a.jpg\nb.jpg\0c.jpg\0", 18), ListSeparator::Newline, {"a.jpg"},
         QStringLiteral("2 行目に NUL 文字があります（NUL 区切りの一覧には -0 を付けてください）")},
        {"lines with -0", QByteArray("a.jpg\n").repeated(1000), ListSeparator::Nul, {},
         QStringLiteral("改行区切りの一覧なら -0 を外してください")},
        // /dev/zero read with -0, or `yes ''`: a run of empty entries too long
        // for any list ends it; one just short of that is still a list
        {"zeros with -0", QByteArray(100000, '\0'), ListSeparator::Nul, {},
         QStringLiteral("空の項目が 4096 個を超えて続きます（4097 番目の項目まで）")},
        {"blank lines", "a.jpg\n" + QByteArray(100000, '\n'), ListSeparator::Newline, {"a.jpg"},
         QStringLiteral("空の項目が 4096 個を超えて続きます（4098 番目の項目まで）")},
        {"blank runs", QByteArray("a.jpg" + QByteArray(kMaxEmptyEntriesInARow + 1, '\0')).repeated(2),
         ListSeparator::Nul, {"a.jpg", "a.jpg"}, {}},
    };
    for (const Case& c : cases) {
        // Blocks of 1 cut at each possible place, so state must survive between calls to append;
        // 65536 holds most of these inputs whole.
        for (const qsizetype block : {1, 7, 4096, 65536}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
            const Parsed parsed = parse(c.bytes, c.separator, block);
            EXPECT_EQ(parsed.entries, c.entries);
            // An empty part is contained in any text, so a case that expects no failure needs the
            // comparison with an empty string.
            if (c.error.isEmpty()) {
                EXPECT_EQ(parsed.error, QString());
            } else {
                EXPECT_TRUE(parsed.error.contains(c.error)) << parsed.error.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace kobaru::cli
