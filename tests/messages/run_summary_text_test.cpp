// SPDX-License-Identifier: GPL-3.0-or-later
// The summary at the end of a run, as both programs write it.
#include "messages/run_summary_text.h"

#include "qstring_printer.h"

#include <cerrno>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

// The tests fill values and BatchSummary objects by hand and compare the text made from them, so
// no conversion runs. bytesText is checked alone first, then stopText together with the counts
// line that carries it, then summaryText, which joins counts, sizes, time and file lists. Units
// step by 1000, and the unit is chosen after rounding: 999,949 stays 999.9 KB, but 999,950 would
// round to 1000.0 KB and so becomes 1.0 MB.
TEST(RunSummaryText, SizesReadInJapaneseAtEveryMagnitude) {
    const struct {
        qint64 bytes;
        QString expected;
    } cases[] = {
        {0, u"0 バイト"_s},
        {512, u"512 バイト"_s},
        {999, u"999 バイト"_s},
        {1000, u"1.0 KB (1,000 バイト)"_s},
        {1234, u"1.2 KB (1,234 バイト)"_s},
        {999'949, u"999.9 KB (999,949 バイト)"_s},
        {999'950, u"1.0 MB (999,950 バイト)"_s},  // not "1000.0 KB"
        {12'912'345, u"12.9 MB (12,912,345 バイト)"_s},
        {3'500'000'000, u"3.5 GB (3,500,000,000 バイト)"_s},
        {2'000'000'000'000, u"2.0 TB (2,000,000,000,000 バイト)"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytesText(c.bytes), c.expected) << c.bytes;
    }
}

TEST(RunSummaryText, AStoppedRunSaysSoAndHowManyFilesItLeft) {
    const struct {
        RunStop stop;
        // -1 means the number of files left is not known; the sentence then gives no number.
        int left;
        QString expected;
    } cases[] = {
        {RunStop::None, -1, {}},
        {RunStop::ByUser, 4165, u"中止しました（残り 4165 ファイルは変換していません）"_s},
        {RunStop::ByUser, -1, u"中止しました（残りのファイルは変換していません）"_s},
        {RunStop::ByFault, 2, u"エラーのため中止しました（残り 2 ファイルは変換していません）"_s},
    };
    for (const auto& c : cases) {
        BatchSummary summary;
        summary.written = 5831;
        summary.stop = c.stop;
        summary.left = c.left;
        EXPECT_EQ(stopText(summary), c.expected);
        const QString counts = summaryCountsText(summary);
        // A stopped run puts its sentence on a line of its own before the counts. For
        // RunStop::None the expected text is empty, so the check turns round: the counts must not
        // start with an empty line.
        EXPECT_EQ(counts.startsWith(c.expected + u"\n書き出し 5831、"_s), !c.expected.isEmpty())
            << counts.toStdString();
    }
}

// Each failed file one line with its reason, named once: by the reason when
// it names the source, else before it (an output that could not be made).
TEST(RunSummaryText, TheFilesThatFailedAreNamedWithTheirReasonsBeforeThoseOverTheLimit) {
    BatchSummary summary;
    summary.written = 1;
    summary.bytesBefore = 1234;
    summary.bytesAfter = 512;
    // Shown to a tenth of a second: 2345 ms reads 2.3.
    summary.elapsed = std::chrono::milliseconds(2345);
    // The failed count of 2 comes from this list. EEXIST adds no reason to the second line.
    summary.failures = {
        {u"/in/a.jpg"_s, Failure(FailureKind::EmptyFile, u"/in/a.jpg"_s)},
        {u"/in/2024/b.jpg"_s, Failure(FailureKind::CannotCreate, u"/out/2024/b-s.jpg"_s, EEXIST)},
    };
    summary.overSizeLimit = {u"/in/c.jpg"_s};
    EXPECT_EQ(summaryText(summary),
              u"書き出し 1、スキップ 0、失敗 2 ファイル\n"
              u"合計サイズ: 変換前 1.2 KB (1,234 バイト) → 変換後 512 バイト\n"
              u"時間: 2.3 秒\n"
              u"変換できなかったファイル（2 個）:\n"
              u"  ファイル /in/a.jpg は空です（0 バイト）\n"
              u"  /in/2024/b.jpg: ファイル /out/2024/b-s.jpg を作成できません\n"
              u"最低画質でもファイルサイズ上限を超えたファイル（1 個、最低画質で保存）:\n"
              u"  /in/c.jpg\n"_s);
}

}  // namespace
}  // namespace kobaru
