// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch's box, percent, file-size limit, presets and summary, as a
// user runs it: the real program on real files.
#include "batch_folders.h"
#include "core/formats/photo_image.h"
#include "registry_test_folder.h"
#include "run_batch.h"
#include "test_pictures.h"

#include <QFileInfo>
#include <QLocale>
#include <QSize>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

class KobaruBatchSizesTest : public BatchFolders {
  protected:
    // Takes a name within "out" and decodes the file, so the size is that of the picture really
    // written.
    QSize writtenSize(const QString& name) const {
        PhotoImage image;
        image.loadFromFile(out() + u'/' + name);
        return {image.width(), image.height()};
    }
    // Takes a full path, unlike writtenSize, since sources are measured as well as results.
    qint64 fileSize(const QString& path) const { return QFileInfo(path).size(); }

    // Lives as long as one test, so a preset saved by one run is there for the next run of the
    // same test.
    RegistryTestFolder registry_;  // kobaru-batch inherits it
};

TEST_F(KobaruBatchSizesTest, TheBoxAndThePercentSizeEachPicture) {
    writeFile(in() + u"/wide.jpg"_s, jpegOf(gradientPicture(600, 400)));
    writeFile(in() + u"/tall.jpg"_s, jpegOf(gradientPicture(400, 600)));
    const Outcome fit = runBatch({u"--fit"_s, u"300x250"_s, u"-o"_s, out(), in()});
    ASSERT_EQ(fit.exitCode, 0) << fit.err.toStdString();
    // The tighter side of the box decides. 600x400 is scaled by min(300/600, 250/400) = 0.5 to
    // 300x200; 400x600 by 250/600, where the width of 166.7 rounds to 167.
    EXPECT_EQ(writtenSize(u"wide-s.jpg"_s), QSize(300, 200));
    EXPECT_EQ(writtenSize(u"tall-s.jpg"_s), QSize(167, 250));

    // The new suffix keeps these results apart from the "-s" files of the first run. Half of
    // 600x400 is 300x200, and the quarter turn makes it 200x300.
    const Outcome half = runBatch(
        {u"--scale"_s, u"50"_s, u"--rotate"_s, u"left90"_s, u"--suffix"_s, u"_h"_s, u"-o"_s, out(),
         in()});
    ASSERT_EQ(half.exitCode, 0) << half.err.toStdString();
    EXPECT_EQ(writtenSize(u"wide_h.jpg"_s), QSize(200, 300));
    EXPECT_EQ(writtenSize(u"tall_h.jpg"_s), QSize(300, 200));
}

// Each file keeps to the limit; one that cannot is still written, the run
// goes on, and it is named at the end.
TEST_F(KobaruBatchSizesTest, TheFileSizeLimitLowersTheQualityAndNamesTheFilesOverIt) {
    // Random samples compress badly, which gives the limit something to do even at this small
    // size.
    writeFile(in() + u"/a.jpg"_s, jpegOf(randomPicture(300, 200, 1)));
    writeFile(in() + u"/b.jpg"_s, jpegOf(randomPicture(300, 200, 2)));
    const Outcome fits = runBatch({u"--size"_s, u"300"_s, u"--quality"_s, u"95"_s,
                                   u"--max-file-size"_s, u"20K"_s, u"-o"_s, out(), in()});
    ASSERT_EQ(fits.exitCode, 0) << fits.err.toStdString();
    for (const QString& name : {u"a-s.jpg"_s, u"b-s.jpg"_s}) {
        EXPECT_LE(fileSize(out() + u'/' + name), 20 * 1024) << name.toStdString();
    }
    EXPECT_FALSE(fits.err.contains(u"上限を超えた"_s)) << fits.err.toStdString();

    // Without a "K" the limit is 300 bytes, too little for these pictures at any quality. They
    // keep their full 300x200, so the limit does not shrink the picture.
    const Outcome over = runBatch({u"--size"_s, u"300"_s, u"--max-file-size"_s, u"300"_s,
                                   u"--suffix"_s, u"_o"_s, u"-o"_s, out(), in()});
    EXPECT_EQ(over.exitCode, 0) << over.err.toStdString();
    EXPECT_EQ(writtenSize(u"a_o.jpg"_s), QSize(300, 200));
    EXPECT_EQ(writtenSize(u"b_o.jpg"_s), QSize(300, 200));
    EXPECT_TRUE(over.err.contains(u"上限を超えたファイル（2 個"_s)) << over.err.toStdString();
    // The line break after the path checks that the name ends its line in the list.
    EXPECT_TRUE(over.err.contains(in() + u"/a.jpg\n"_s)) << over.err.toStdString();
    EXPECT_TRUE(over.err.contains(in() + u"/b.jpg\n"_s)) << over.err.toStdString();
}

// Stored with --save-preset, used with --preset: the options given win over
// the preset's wherever they stand, and the turn is kept too; an unknown
// name lists the known ones.
TEST_F(KobaruBatchSizesTest, APresetRoundTripsThroughTheStore) {
    writeFile(in() + u"/p.jpg"_s, jpegOf(gradientPicture(600, 400)));
    // This run has no input and no output folder: it stores the options and converts nothing.
    const Outcome saved = runBatch({u"--save-preset"_s, u"週末 Web"_s, u"--fit"_s, u"300x100"_s,
                                    u"--suffix"_s, u"_w"_s, u"--quality"_s, u"40"_s,
                                    u"--rotate"_s, u"right90"_s});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(outputs().isEmpty());

    const Outcome used = runBatch({u"-o"_s, out(), u"--preset"_s, u"週末 Web"_s, in()});
    ASSERT_EQ(used.exitCode, 0) << used.err.toStdString();
    EXPECT_EQ(outputs(), QStringList{u"p_w.jpg"_s});
    // Turned first, 600x400 is 400x600 and fits 300x100 as 67x100. Fitted first, it would be
    // 150x100 and end up as 100x150.
    EXPECT_EQ(writtenSize(u"p_w.jpg"_s), QSize(67, 100));  // turned, then fitted

    const Outcome overridden =
        runBatch({u"--suffix"_s, u"_x"_s, u"-o"_s, out(), u"--preset=週末 Web"_s, in()});
    ASSERT_EQ(overridden.exitCode, 0) << overridden.err.toStdString();
    EXPECT_EQ(writtenSize(u"p_x.jpg"_s), QSize(67, 100));
    // Equal bytes show that the suffix alone was overridden: the preset's quality of 40 still
    // applies, as do its box and its turn.
    EXPECT_EQ(readFile(out() + u"/p_x.jpg"_s), readFile(out() + u"/p_w.jpg"_s));

    const Outcome unknown = runBatch({u"--preset"_s, u"平日"_s, u"-o"_s, out(), in()});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(u"平日"_s)) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains(u"週末 Web"_s)) << unknown.err.toStdString();
}

// One source for each outcome: 1.jpg is skipped as its result exists, 3.jpg is no JPEG and fails,
// and 2.jpg and 4.jpg are written. The one failure makes the exit code 1, though the others
// succeed.
TEST_F(KobaruBatchSizesTest, TheSummaryCountsWrittenSkippedAndFailedFiles) {
    writeFile(in() + u"/1.jpg"_s, jpegOf(gradientPicture(64, 48)));
    writeFile(in() + u"/2.jpg"_s, jpegOf(randomPicture(200, 150, 3)));
    writeFile(in() + u"/3.jpg"_s, "broken");
    writeFile(in() + u"/4.jpg"_s, jpegOf(gradientPicture(64, 48)));
    writeFile(out() + u"/1-s.jpg"_s, "kept");  // not replaced without a terminal

    const Outcome result = runBatch({u"-o"_s, out(), in()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"書き出し 2、スキップ 1、失敗 1 ファイル"_s))
        << result.err.toStdString();
    // A fixed locale groups the digits in the same way on any machine, 12345 as "12,345".
    const QLocale english(QLocale::English);
    // Just the two written files count in the totals; the skipped and the broken source are left
    // out on both sides.
    const QString before = english.toString(fileSize(in() + u"/2.jpg"_s) + fileSize(in() + u"/4.jpg"_s));
    const QString after =
        english.toString(fileSize(out() + u"/2-s.jpg"_s) + fileSize(out() + u"/4-s.jpg"_s));
    EXPECT_TRUE(result.err.contains(u"(%1 バイト) → 変換後 "_s.arg(before)) &&
                result.err.contains(u"(%1 バイト)\n"_s.arg(after)))
        << result.err.toStdString();
    // The time differs from run to run, so its label is all that can be checked.
    EXPECT_TRUE(result.err.contains(u"時間: "_s)) << result.err.toStdString();
    // The failure is named under the counts, as the window's box names it.
    EXPECT_TRUE(result.err.endsWith(u"変換できなかったファイル（1 個）:\n"
                                    u"  ファイル %1/3.jpg は JPEG ファイルではありません\n"_s.arg(in())))
        << result.err.toStdString();
}

}  // namespace
}  // namespace kobaru
