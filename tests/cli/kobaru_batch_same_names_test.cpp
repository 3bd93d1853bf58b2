// SPDX-License-Identifier: GPL-3.0-or-later
// Photos of other formats become ".jpg" files, so two sources can map to one
// output ("IMG_1.jpg" and "IMG_1.png" both give "IMG_1-s.jpg"): kobaru-batch
// never lets one silently replace the other.
#include "batch_folders.h"
#include "core/formats/photo_image.h"
#include "reference_decode.h"
#include "run_batch.h"
#include "files/native_path.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

using KobaruBatchSameNamesTest = BatchFolders;

// A landscape PNG made by ImageMagick, so the outputs tell which source won.
void writeWidePng(const QString& path) {
    programOutput(u"convert"_s, {u"-size"_s, u"64x48"_s, u"gradient:red-blue"_s, path});
}

TEST_F(KobaruBatchSameNamesTest, SameOutputNamesAreListedAndNothingIsWritten) {
    writeFile(in() + u"/a.jpg"_s, jpegOf(gradientPicture(48, 64)));
    writeFile(in() + u"/IMG_1.jpg"_s, jpegOf(gradientPicture(48, 64)));
    writeWidePng(in() + u"/IMG_1.png"_s);
    const Outcome result = runBatch({u"-o"_s, out(), in()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(u"IMG_1.jpg, IMG_1.png → "_s + out() + u"/IMG_1-s.jpg"_s))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"--overwrite all"_s));
    EXPECT_TRUE(outputs().isEmpty());
}

// Allowed, the later file in the list's order replaces the earlier one's.
TEST_F(KobaruBatchSameNamesTest, OverwriteAllLetsTheLaterFileWin) {
    writeFile(in() + u"/IMG_1.jpg"_s, jpegOf(gradientPicture(48, 64)));
    writeWidePng(in() + u"/IMG_1.png"_s);
    const Outcome result = runBatch({u"-o"_s, out(), u"--overwrite"_s, u"all"_s, in()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(outputs(), QStringList{u"IMG_1-s.jpg"_s});
    PhotoImage written;
    written.loadFromFile(out() + u"/IMG_1-s.jpg"_s);
    EXPECT_EQ(written.width(), 160);
    EXPECT_EQ(written.height(), 120);
}

// A list read as it arrives cannot be checked whole first: the run writes the
// files before the first clash and stops there, naming both sources.
TEST_F(KobaruBatchSameNamesTest, AListReadOnStopsAtTheFirstClash) {
    writeFile(in() + u"/a.jpg"_s, jpegOf(gradientPicture(48, 64)));
    writeFile(in() + u"/b.jpg"_s, jpegOf(gradientPicture(48, 64)));
    writeWidePng(in() + u"/b.png"_s);
    writeFile(in() + u"/c.jpg"_s, jpegOf(gradientPicture(48, 64)));
    QByteArray list;
    for (const char* name : {"a.jpg", "b.jpg", "b.png", "c.jpg"}) {
        list += platform::nativePath(in() + u'/' + QString::fromUtf8(name)) + '\n';
    }
    const Outcome result =
        runBatch({u"-o"_s, out(), u"--jobs"_s, u"2"_s, u"--files-from"_s, u"-"_s}, list);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(u"b.jpg, b.png → "_s)) << result.err.toStdString();
    EXPECT_EQ(outputs(), (QStringList{u"a-s.jpg"_s, u"b-s.jpg"_s}));
    PhotoImage kept;
    kept.loadFromFile(out() + u"/b-s.jpg"_s);
    EXPECT_EQ(kept.width(), 120);  // the JPEG's, not replaced by the PNG's
}

}  // namespace
}  // namespace kobaru
