// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch as a user runs it: the real program on real files.
#include "batch_folders.h"
#include "core/formats/jpeg_decoder.h"
#include "core/formats/photo_image.h"
#include "files/directory_search.h"
#include "files/native_path.h"
#include "photo_tree.h"
#include "run_batch.h"
#include "test_pictures.h"
#include "unreadable_photos.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

using KobaruBatchTest = BatchFolders;

TEST_F(KobaruBatchTest, AFolderIsListedAsTheToolListsIt) {
    writeFile(in() + QStringLiteral("/b.JPG"), jpegOf(gradientPicture(300, 200)));
    writeFile(in() + QStringLiteral("/A.jpg"), jpegOf(gradientPicture(200, 300)));
    writeFile(in() + QStringLiteral("/c.txt"), "not a picture");
    const Outcome result = runBatch({QStringLiteral("-o"), out(), in()});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(outputs(), (QStringList{u"A-s.jpg"_s, u"b-s.JPG"_s}));
    PhotoImage tall;
    tall.loadFromFile(out() + QStringLiteral("/A-s.jpg"));
    EXPECT_EQ(tall.width(), 107);
    EXPECT_EQ(tall.height(), 160);
    EXPECT_TRUE(result.err.contains(QStringLiteral("2/2"))) << result.err.toStdString();
}

TEST_F(KobaruBatchTest, OptionsReachTheConversion) {
    writeFile(in() + QStringLiteral("/p.jpg"), jpegOf(gradientPicture(300, 200)));
    const Outcome result =
        runBatch({QStringLiteral("-o"), out(), QStringLiteral("--side"), QStringLiteral("short"),
                  QStringLiteral("--size"), QStringLiteral("50"), QStringLiteral("--rotate"),
                  QStringLiteral("right90"), QStringLiteral("--suffix"), QStringLiteral("_t"),
                  QStringLiteral("--progressive"), in() + QStringLiteral("/p.jpg")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    PhotoImage written;
    written.loadFromFile(out() + QStringLiteral("/p_t.jpg"));
    EXPECT_EQ(written.width(), 50);  // turned to 200 x 300, the short side gets 50
    EXPECT_EQ(written.height(), 75);
    EXPECT_TRUE(JpegDecoder(readFile(out() + QStringLiteral("/p_t.jpg")), {}).progressive());
}

// The three runs share one save folder and their order matters: the first two must leave the old
// files alone, and only the last replaces them. Moving --overwrite=all forward would take away the
// text the other checks look for.
TEST_F(KobaruBatchTest, OverwritePoliciesAndTheQuestion) {
    writeFile(in() + QStringLiteral("/a.jpg"), jpegOf(gradientPicture(64, 48)));
    writeFile(in() + QStringLiteral("/b.jpg"), jpegOf(gradientPicture(64, 48)));
    writeFile(out() + QStringLiteral("/a-s.jpg"), "old a");
    writeFile(out() + QStringLiteral("/b-s.jpg"), "old b");

    // Without a terminal nothing is replaced unless asked for, and no one
    // could answer a question.
    EXPECT_EQ(runBatch({QStringLiteral("-o"), out(), in()}, "y\ny\n").exitCode, 0);
    EXPECT_EQ(readFile(out() + QStringLiteral("/a-s.jpg")), "old a");
    // Asking is requested openly here, yet runBatch gives the program no terminal. The "y" lines
    // on standard input are not taken for answers: the run ends with 2, the code of a wrong
    // command line, and the text names the missing terminal.
    const Outcome asked = runBatch(
        {QStringLiteral("--overwrite"), QStringLiteral("ask"), QStringLiteral("-o"), out(), in()},
        "y\ny\n");
    EXPECT_EQ(asked.exitCode, 2);
    EXPECT_TRUE(asked.err.contains(QStringLiteral("端末"))) << asked.err.toStdString();
    EXPECT_EQ(readFile(out() + QStringLiteral("/a-s.jpg")), "old a");

    // The value is joined with "=" here and given as a separate argument above, so both spellings
    // are covered.
    EXPECT_EQ(
        runBatch({QStringLiteral("--overwrite=all"), QStringLiteral("-o"), out(), in()}).exitCode,
        0);
    EXPECT_NE(readFile(out() + QStringLiteral("/a-s.jpg")), "old a");
}

// The summary from its first line to its end, without the time it took.
QString summaryWithoutTime(const QString& err) {
    QStringList lines = err.mid(err.indexOf(u"書き出し "_s)).split(u'\n');
    lines.removeIf([](const QString& line) { return line.startsWith(u"時間: "_s); });
    return lines.join(u'\n');
}

// Twenty photos of which three cannot be read: the other seventeen are
// written, the three named one a line with their reasons, exit code 1; two
// jobs write the same bytes and the same summary as one.
TEST_F(KobaruBatchTest, UnreadablePhotosAreNamedAndTheRunGoesOnWithExitCodeOne) {
    const std::vector<UnreadablePhoto> unreadable = writePhotosWithThreeUnreadable(in(), 20);
    std::map<QString, QString> summaries;
    std::map<QString, std::map<QString, QByteArray>> written;
    for (const QString& jobs : {u"1"_s, u"3"_s}) {
        SCOPED_TRACE("jobs " + jobs.toStdString());
        const QString folder = dir_.filePath(u"out"_s + jobs);
        QDir().mkpath(folder);
        const Outcome result = runBatch({u"--jobs"_s, jobs, u"-o"_s, folder, in()});
        EXPECT_EQ(result.exitCode, 1);
        const QString failures = result.err.mid(result.err.indexOf(u"変換できなかった"_s));
        const QStringList lines = failures.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4) << result.err.toStdString();
        EXPECT_EQ(lines[0], u"変換できなかったファイル（3 個）:"_s);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(lines[i + 1].startsWith(
                u"  ファイル %1/%2 "_s.arg(in(), unreadable[i].name) + unreadable[i].saying))
                << lines[i + 1].toStdString();
        }
        EXPECT_TRUE(result.err.contains(u"書き出し 17、スキップ 0、失敗 3 ファイル\n"_s))
            << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(u"中止"_s));
        summaries[jobs] = summaryWithoutTime(result.err);
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            written[jobs][name] = readFile(folder + u'/' + name);
        }
    }
    EXPECT_EQ(written[u"1"_s].size(), 17u);
    EXPECT_TRUE(written[u"1"_s] == written[u"3"_s]) << "the bytes differ between one job and three";
    EXPECT_EQ(summaries[u"1"_s], summaries[u"3"_s]);

    const Outcome missing = runBatch({QStringLiteral("-o"), dir_.filePath(u"nowhere"_s), in()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("保存フォルダがありません！")));
}

// A photo cut short is written with its missing part filled in, but counted
// apart and named, and the run exits with 1.
TEST_F(KobaruBatchTest, ACutShortPhotoIsWrittenCountedApartAndNamed) {
    const QByteArray photo = jpegOf(randomPicture(320, 240, 5));
    writeFile(in() + QStringLiteral("/1.jpg"), photo);
    writeFile(in() + QStringLiteral("/2.jpg"), photo.left(photo.size() * 2 / 3));
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        const Outcome result = runBatch(
            {QStringLiteral("--jobs"), QLatin1String(jobs), QStringLiteral("-o"), out(), in()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(
            QStringLiteral("書き出し 1、途中で切れたまま書き出し 1、スキップ 0、失敗 0 ファイル\n")))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(
            QStringLiteral("途中で切れています（1 個、欠けた部分を補って書き出しました）:\n  %1/2.jpg\n")
                .arg(in())))
            << result.err.toStdString();
        EXPECT_EQ(outputs(), (QStringList{QStringLiteral("1-s.jpg"), QStringLiteral("2-s.jpg")}));
    }
}

// Shift-JIS names from an old camera card: listed from a folder and taken
// from the command line, converted, and written under the same bytes.
TEST_F(KobaruBatchTest, NamesThatAreNotUtf8AreConvertedUnderTheirOwnBytes) {
    const QString name = platform::pathFromNative("\x83\x4A\x83\x81\x83\x89");  // カメラ
    writeFile(in() + u'/' + name + QStringLiteral(".jpg"), jpegOf(gradientPicture(64, 48)));
    const Outcome fromFolder = runBatch({QStringLiteral("-o"), out(), in()});
    EXPECT_EQ(fromFolder.exitCode, 0) << fromFolder.err.toStdString();
    EXPECT_EQ(platform::listPhotoFolder(out()), QStringList{name + QStringLiteral("-s.jpg")});
    PhotoImage written;
    written.loadFromFile(out() + u'/' + name + QStringLiteral("-s.jpg"));
    EXPECT_EQ(written.width(), 160);

    // The same file named on the command line, its bytes passed as they are.
    QProcess shell;
    shell.setChildProcessModifier([] { ::setsid(); });
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\" --suffix _c -o \"$1\" \"$(printf "
                                "'%s/\\203J\\203\\201\\203\\211.jpg' \"$2\")\""),
                 QStringLiteral(KOBARU_BATCH_PATH), out(), in()});
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_FALSE(readFile(out() + u'/' + name + QStringLiteral("_c.jpg")).isEmpty());
}

// -r lists the sub-folders of a folder named on the command line and
// mirrors them in the save folder; without it only the folder itself counts.
// --keep-dates reaches the written files.
TEST_F(KobaruBatchTest, RecursiveMirrorsTheTreeAndKeepDatesKeepsTheTimes) {
    makePhotoTree(in());
    const QByteArray deepSource = platform::nativePath(in() + QStringLiteral("/album/d.jpg"));
    // The first entry is the access time, the second the modification time, each as seconds and
    // nanoseconds. 999'999'999 is the largest nanosecond value, so a copy that rounds or drops the
    // fraction shows up in the comparison at the end.
    const timespec times[2] = {{1'000'000'000, 5}, {1'100'000'000, 999'999'999}};
    ASSERT_EQ(::utimensat(AT_FDCWD, deepSource.constData(), times, 0), 0);

    const Outcome flat = runBatch({QStringLiteral("-o"), out(), in()});
    EXPECT_EQ(flat.exitCode, 0) << flat.err.toStdString();
    // Three files lie directly in the folder; the pictures in 2024 and album must be missing
    // without -r.
    EXPECT_EQ(filesBelow(out()), (QStringList{u"A b-s.jpg"_s, u"b-s.jpg"_s, u"link-s.jpg"_s}));

    // Existing files are kept by default, so the outputs of the flat run have to go before the
    // second run can write all six.
    QDir(out()).removeRecursively();
    QDir().mkpath(out());
    const Outcome tree = runBatch(
        {QStringLiteral("-r"), QStringLiteral("--keep-dates"), QStringLiteral("-o"), out(), in()});
    EXPECT_EQ(tree.exitCode, 0) << tree.err.toStdString();
    // Each output lies in the same sub-folder as its source: album/d.jpg becomes album/d-s.jpg.
    // The blank and the Japanese folder name stay as they are.
    EXPECT_EQ(filesBelow(out()),
              (QStringList{u"2024/03 春/IMG_0001-s.jpg"_s, u"2024/c-s.JPG"_s, u"A b-s.jpg"_s,
                           u"album/d-s.jpg"_s, u"b-s.jpg"_s, u"link-s.jpg"_s}));
    EXPECT_TRUE(tree.err.contains(QStringLiteral("6/6"))) << tree.err.toStdString();
    struct stat written {};
    ASSERT_EQ(::stat(platform::nativePath(out() + QStringLiteral("/album/d-s.jpg")).constData(),
                     &written),
              0);
    // Seconds and nanoseconds must both match exactly, so the temporary folder has to be on a file
    // system that stores full nanoseconds.
    EXPECT_EQ(written.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(written.st_mtim.tv_nsec, times[1].tv_nsec);
}

// A named pipe called like a picture is not waited for: the run fails at once.
TEST_F(KobaruBatchTest, ANamedPipeIsRefusedAtOnce) {
    const QString pipe = in() + QStringLiteral("/pipe.jpg");
    ASSERT_EQ(::mkfifo(platform::nativePath(pipe).constData(), 0644), 0);
    for (const QString& source : {pipe, in()}) {
        const Outcome result = runBatch({QStringLiteral("-o"), out(), source});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(
            QStringLiteral("  ファイル %1 は開けません"
                           "（通常のファイルではなく名前付きパイプ（FIFO）です）\n")
                .arg(pipe)))
            << result.err.toStdString();
    }
}

// Exit code 2 means the command line was refused, while 1 is for a run that failed on its files or
// folders.
TEST_F(KobaruBatchTest, UsageErrorsExitWithTwo) {
    // Apart from the first two entries, each list has a valid save folder and source, so only the
    // option before them can be the reason for the refusal. Sizes 7 and 4000 and sharpness 6 are
    // values that must be refused, and the last entry gives -0 without a --files-from list.
    const QStringList wrong[] = {
        {},
        {QStringLiteral("-o"), out()},
        {QStringLiteral("--size"), QStringLiteral("7"), QStringLiteral("-o"), out(), in()},
        {QStringLiteral("--size"), QStringLiteral("4000"), QStringLiteral("-o"), out(), in()},
        {QStringLiteral("--sharp"), QStringLiteral("6"), QStringLiteral("-o"), out(), in()},
        {QStringLiteral("--suffix"), QStringLiteral("a/b"), QStringLiteral("-o"), out(), in()},
        {QStringLiteral("--suffix"), QStringLiteral("toolong"), QStringLiteral("-o"), out(), in()},
        // Control characters, as the window's field refuses them.
        {QStringLiteral("--suffix"), QStringLiteral("a\tb"), QStringLiteral("-o"), out(), in()},
        {QStringLiteral("--suffix"), QStringLiteral("-\x7f"), QStringLiteral("-o"), out(), in()},
        {QStringLiteral("--side"), QStringLiteral("diagonal"), QStringLiteral("-o"), out(), in()},
        {QStringLiteral("--frobnicate"), QStringLiteral("-o"), out(), in()},
        {QStringLiteral("-0"), QStringLiteral("-o"), out(), in()},
    };
    for (const QStringList& arguments : wrong) {
        const Outcome result = runBatch(arguments);
        // The joined arguments name the list that failed, as the loop itself gives no other hint.
        EXPECT_EQ(result.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
    const Outcome help = runBatch({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // Help and version were asked for, so they go to standard output with code 0; the usage errors
    // above write to standard error.
    EXPECT_TRUE(help.out.contains(QStringLiteral("使い方")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--files-from")));
    const Outcome version = runBatch({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The comparison is exact: the version line is all that may appear on standard output, which
    // lets scripts read it.
    EXPECT_EQ(version.out, QStringLiteral("kobaru-batch " KOBARU_VERSION "\n"));
}

struct FilesFromCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and consist
    // of letters, digits or underscores.
    const char* name;
    bool nul;        // -0: entries end with NUL bytes, else with line breaks
    bool fromStdin;  // "--files-from -"
    // Bare file names, created in the load folder by the test. A name with a line break belongs
    // only in a case with nul set, as the list could not be split correctly otherwise.
    QStringList files;
};

// Joins the folders of the fixture with a parameter, so each case runs as a test of its own with
// its own fixture object.
class FilesFromTest : public KobaruBatchTest,
                      public ::testing::WithParamInterface<FilesFromCase> {};

// Every listed name reaches the run byte for byte: blanks at either end
// and, with -0, line breaks stay part of the name; empty entries are skipped.
TEST_P(FilesFromTest, ConvertsEveryListedFile) {
    const FilesFromCase& c = GetParam();
    const char separator = c.nul ? '\0' : '\n';
    QByteArray list;
    QStringList expected;
    for (const QString& name : c.files) {
        writeFile(in() + u'/' + name, jpegOf(gradientPicture(64, 48)));
        list += platform::nativePath(in() + u'/' + name) + separator + separator;
        expected.append(QFileInfo(name).completeBaseName() + QStringLiteral("-s.") +
                        QFileInfo(name).suffix());
    }
    expected.sort();
    QStringList arguments = {QStringLiteral("-o"), out(), QStringLiteral("--files-from")};
    if (c.fromStdin) {
        arguments.append(QStringLiteral("-"));
    } else {
        arguments.append(dir_.filePath(QStringLiteral("list")));
        writeFile(arguments.last(), list);
    }
    if (c.nul) {
        arguments.append(QStringLiteral("-0"));
    }
    const Outcome result = runBatch(arguments, c.fromStdin ? list : QByteArray());
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(platform::listPhotoFolder(out()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, FilesFromTest,
    ::testing::Values(
        FilesFromCase{"Lines", false, false, {u"a b.jpg"_s, u" lead.JPG"_s, u"trail .jpg"_s}},
        FilesFromCase{"LinesOnStandardInput", false, true, {u"a b.jpg"_s, u"plain.jpg"_s}},
        FilesFromCase{"Nul", true, false, {u"a b.jpg"_s, u"line\nbreak.jpg"_s, u"\nfirst.jpg"_s}},
        FilesFromCase{"NulOnStandardInput", true, true, {u"line\nbreak.jpg"_s, u" lead.jpg"_s}},
        // Shift-JIS "カメラ": bytes that are no UTF-8 name the file as they are.
        FilesFromCase{
            "NotUtf8Lines", false, false, {platform::pathFromNative("\x83\x4A\x83\x81.jpg")}},
        FilesFromCase{"NotUtf8Nul", true, true, {platform::pathFromNative("\x83\x89 x.jpg")}}),
    [](const ::testing::TestParamInfo<FilesFromCase>& param) { return param.param.name; });

// The command line itself is valid, so the missing list counts as a failed run with code 1, and
// the text has to name the list.
TEST_F(KobaruBatchTest, AListThatCannotBeReadEndsTheRun) {
    const Outcome result = runBatch({QStringLiteral("-o"), out(), QStringLiteral("--files-from"),
                                     dir_.filePath(QStringLiteral("no-list"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("no-list"))) << result.err.toStdString();
}

// Kept files are counted, and named with -v.
TEST_F(KobaruBatchTest, OverwriteNoneSaysWhatItKept) {
    writeFile(in() + QStringLiteral("/a.jpg"), jpegOf(gradientPicture(64, 48)));
    writeFile(in() + QStringLiteral("/b.jpg"), jpegOf(gradientPicture(64, 48)));
    writeFile(out() + QStringLiteral("/a-s.jpg"), "old a");
    // Only a-s.jpg exists yet, so one file is kept and b.jpg is converted. That new b-s.jpg is why
    // the verbose run below counts two kept files; the two runs cannot change places.
    const Outcome quiet = runBatch({QStringLiteral("-o"), out(), in()});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_TRUE(quiet.err.contains(QStringLiteral("1 ファイルを変換しませんでした")))
        << quiet.err.toStdString();
    // Without -v there is only the count, not the names.
    EXPECT_FALSE(quiet.err.contains(QStringLiteral("/a-s.jpg")));
    const Outcome verbose = runBatch({QStringLiteral("-v"), QStringLiteral("-o"), out(), in()});
    EXPECT_TRUE(verbose.err.contains(QStringLiteral("2 ファイルを変換しませんでした")))
        << verbose.err.toStdString();
    EXPECT_TRUE(verbose.err.contains(out() + QStringLiteral("/a-s.jpg")));
    EXPECT_TRUE(verbose.err.contains(out() + QStringLiteral("/b-s.jpg")));
    EXPECT_EQ(readFile(out() + QStringLiteral("/a-s.jpg")), "old a");
}

// An empty suffix into the photos' own folder would replace every source:
// --overwrite all alone refuses each one by name and exits with 1;
// --replace-sources says so explicitly.
TEST_F(KobaruBatchTest, ASourceIsReplacedOnlyWithReplaceSources) {
    const QByteArray original = jpegOf(gradientPicture(640, 480));
    writeFile(in() + QStringLiteral("/a.jpg"), original);
    const QStringList inPlace = {QStringLiteral("--suffix"),
                                 QString(),
                                 QStringLiteral("--overwrite"),
                                 QStringLiteral("all"),
                                 QStringLiteral("-o"),
                                 in(),
                                 in()};
    const Outcome refused = runBatch(inPlace);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(in() + QStringLiteral("/a.jpg"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--replace-sources")));
    EXPECT_EQ(readFile(in() + QStringLiteral("/a.jpg")), original);

    const Outcome kept =
        runBatch({QStringLiteral("--suffix"), QString(), QStringLiteral("-o"), in(), in()});
    EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_EQ(readFile(in() + QStringLiteral("/a.jpg")), original);

    const Outcome replaced = runBatch(QStringList{QStringLiteral("--replace-sources")} + inPlace);
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    PhotoImage written;
    written.loadFromFile(in() + QStringLiteral("/a.jpg"));
    EXPECT_EQ(written.width(), 160);
}

// A folder that cannot be read (here: a path past the system's limit, which
// root meets too) is named, the rest is converted, and the exit code says the
// run was not complete.
TEST_F(KobaruBatchTest, AFolderThatCannotBeReadIsAnError) {
    writeFile(in() + QStringLiteral("/a.jpg"), jpegOf(gradientPicture(64, 48)));
    // 250 bytes stay below the usual limit of 255 for a single name, so only the length of the
    // whole path is the obstacle.
    const QByteArray name(250, 'd');
    int fd = ::open(platform::nativePath(in()).constData(), O_RDONLY | O_DIRECTORY);
    // Each level adds 251 characters, the name and a slash. From a load folder of 30 characters,
    // 17 levels reach 30 + 17 * 251 = 4297, past the system's limit of 4096 for a path. The
    // folders are made relative to an open descriptor, because a full path would be refused before
    // the tree is deep enough.
    for (qsizetype length = in().size(); length < 4200; length += name.size() + 1) {
        ASSERT_EQ(::mkdirat(fd, name.constData(), 0755), 0);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        // The new folder becomes the base of the next level. The old descriptor is closed only
        // after the new one was opened through it.
        fd = next;
    }
    ::close(fd);
    const Outcome result = runBatch({QStringLiteral("-r"), QStringLiteral("-o"), out(), in()});
    EXPECT_EQ(result.exitCode, 1);
    // Only the beginning of the path is compared, as the depth at which reading fails depends on
    // how long the load folder's own path is.
    EXPECT_TRUE(result.err.contains(QStringLiteral("kobaru-batch: フォルダ ") + in() + u'/' +
                                    QString::fromLatin1(name)))
        << result.err.left(300).toStdString();
    // The error does not end the run: the picture beside the deep folder is still converted, and
    // only the exit code tells that something was left out.
    EXPECT_EQ(outputs(), QStringList{QStringLiteral("a-s.jpg")});
    // The tree is too deep to be reached by its full path, so it is removed with rm, which goes
    // down folder by folder, before the fixture is cleared away.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), in()});
}

// With the save folder inside the load folder, -r never takes the earlier
// outputs for pictures: a second run converts what the first did.
TEST_F(KobaruBatchTest, TheSaveFolderInsideTheLoadFolderIsNoSource) {
    writeFile(in() + QStringLiteral("/a.jpg"), jpegOf(gradientPicture(64, 48)));
    const QString small = in() + QStringLiteral("/small");
    QDir().mkpath(small);
    // The first run starts with an empty save folder and could not show the mistake. In the
    // second, small/a-s.jpg exists; taken as a source it would leave another file below small.
    for (int run = 0; run < 2; ++run) {
        const Outcome result = runBatch({QStringLiteral("-r"), QStringLiteral("--overwrite=all"),
                                         QStringLiteral("-o"), small, in()});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    }
    EXPECT_EQ(filesBelow(small), QStringList{QStringLiteral("a-s.jpg")});
}

// The save folder is the load folder under another name (a link): a file
// an earlier item replaces is read only after it was replaced, whatever
// the jobs, as one at a time would read it.
TEST_F(KobaruBatchTest, TheSameFileThroughTwoNamesIsOneFile) {
    const QString link = path(QStringLiteral("link"));
    ASSERT_EQ(
        ::symlink(platform::nativePath(in()).constData(), platform::nativePath(link).constData()),
        0);
    QByteArray written[2];
    for (const int jobs : {1, 2}) {
        writeFile(in() + QStringLiteral("/a.jpg"), jpegOf(gradientPicture(300, 200)));
        writeFile(in() + QStringLiteral("/a-s.jpg"), jpegOf(randomPicture(200, 300, 5)));
        ::unlink(platform::nativePath(in() + QStringLiteral("/a-s-s.jpg")).constData());
        const Outcome result =
            // a.jpg's output replaces a-s.jpg, a source: explicitly allowed.
            runBatch({QStringLiteral("--jobs"), QString::number(jobs),
                      QStringLiteral("--overwrite=all"), QStringLiteral("--replace-sources"),
                      QStringLiteral("-o"), link, in() + QStringLiteral("/a.jpg"),
                      in() + QStringLiteral("/a-s.jpg")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        written[jobs - 1] = readFile(in() + QStringLiteral("/a-s-s.jpg"));
    }
    EXPECT_FALSE(written[0].isEmpty());
    EXPECT_EQ(written[1], written[0]);
}

// The run starts on the first path of a list, not at its end: the output of
// one path appears while the list's writer still holds the pipe open.
TEST_F(KobaruBatchTest, AListIsConvertedAsItsPathsArrive) {
    writeFile(in() + QStringLiteral("/1.jpg"), jpegOf(gradientPicture(64, 48)));
    writeFile(in() + QStringLiteral("/2.jpg"), jpegOf(gradientPicture(64, 48)));
    // With three jobs a single path does not keep them all busy, and the run must not wait for
    // more paths before it writes the first output.
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        // runBatch closes standard input right after writing, so the process is driven by hand
        // here to keep the list open between the two paths.
        QProcess process;
        process.setChildProcessModifier([] { ::setsid(); });
        process.start(QStringLiteral(KOBARU_BATCH_PATH),
                      {QStringLiteral("--jobs"), QLatin1String(jobs), QStringLiteral("-o"), out(),
                       QStringLiteral("--files-from"), QStringLiteral("-")});
        process.write(platform::nativePath(in() + QStringLiteral("/1.jpg\n")));
        QDeadlineTimer deadline(60000);
        while (outputs().isEmpty() && !deadline.hasExpired()) {
            // Besides pausing for up to 50 ms, this lets QProcess pass on the buffered path. No
            // event loop runs here, so without such a call the program might never receive it.
            process.waitForFinished(50);
        }
        // Reached with the list still open. If the wait ran out instead, outputs() is empty and
        // the check fails.
        EXPECT_EQ(outputs(), QStringList{QStringLiteral("1-s.jpg")});
        process.write(platform::nativePath(in() + QStringLiteral("/2.jpg\n")));
        // Closing the channel is the end of the list; without it the program would go on waiting
        // for a third path.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(outputs(), (QStringList{u"1-s.jpg"_s, u"2-s.jpg"_s}));
    }
}

// Lists that never end, or are not what they claim, end the run at once
// with a text that says why (the deadline is generous on purpose).
TEST_F(KobaruBatchTest, EndlessAndWrongListsFailWithAReason) {
    writeFile(in() + QStringLiteral("/a.jpg"), jpegOf(gradientPicture(64, 48)));
    const QByteArray a = platform::nativePath(in() + QStringLiteral("/a.jpg"));
    struct Case {
        const char* name;
        QString feed;  // a shell command whose output is the list
        QStringList options;
        QString error;
        QStringList written;
        int exitCode = 1;
    };
    const Case cases[] = {
        // The first "y" cannot be opened; the second would write its name.
        {"endless lines",
         QStringLiteral("yes"),
         {},
         QStringLiteral("ファイル ./y は開けません"),
         {},
         2},
        {"one endless line",
         QStringLiteral("yes | tr -d '\\n'"),
         {},
         QStringLiteral("1 番目の項目が長すぎます"),
         {}},
        {"a NUL list without -0",
         QStringLiteral("printf '%s\\0%s\\0' \"$a\" \"$a\""),
         {},
         QStringLiteral("-0 を付けてください"),
         {}},
        {"a long line after a good one",
         QStringLiteral("printf '%s\\n' \"$a\"; yes | tr -d '\\n' | head -c 5000"),
         {},
         QStringLiteral("2 番目の項目が長すぎます"),
         {QStringLiteral("a-s.jpg")}},
        {"a line list with -0",
         QStringLiteral("yes \"$a\" | head -n 1000"),
         {QStringLiteral("-0")},
         QStringLiteral("-0 を外してください"),
         {}},
        {"endless empty lines",
         QStringLiteral("printf '%s\\n' \"$a\"; yes ''"),
         {},
         QStringLiteral("空の項目が 4096 個を超えて続きます"),
         {QStringLiteral("a-s.jpg")}},
        {"endless NUL bytes with -0",
         QStringLiteral("cat /dev/zero"),
         {QStringLiteral("-0")},
         QStringLiteral("空の項目が 4096 個を超えて続きます"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        QProcess shell;
        shell.setChildProcessModifier([] { ::setsid(); });
        shell.start(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral(
                            "a=$1 o=$2; shift 2; { %1; } | \"$0\" -o \"$o\" --files-from - \"$@\"")
                            .arg(c.feed),
                        QStringLiteral(KOBARU_BATCH_PATH), QString::fromLocal8Bit(a), out()} +
                c.options);
        ASSERT_TRUE(shell.waitForFinished(120000));
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        EXPECT_EQ(shell.exitCode(), c.exitCode) << err.toStdString();
        EXPECT_TRUE(err.contains(c.error)) << err.toStdString();
        EXPECT_EQ(outputs(), c.written);
    }
}

// /dev/zero named as a NUL-separated list is no list: it ends with a reason.
TEST_F(KobaruBatchTest, DevZeroAsAListEndsWithAnError) {
    const Outcome result = runBatch({u"-0"_s, u"--files-from"_s, u"/dev/zero"_s, u"-o"_s, out()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"空の項目が 4096 個を超えて続きます"_s))
        << result.err.toStdString();
}

// Names that hold a carriage return or an escape sequence reach the terminal
// written out, in the progress lines and the messages: the entry of a CRLF
// list cannot overwrite its own name on screen, and a name cannot steer it.
TEST_F(KobaruBatchTest, ControlCharactersInNamesAreShownWrittenOut) {
    const QString red = in() + u"/\x1b[31mred.jpg"_s;
    writeFile(red, jpegOf(gradientPicture(64, 48)));
    writeFile(in() + u"/a.jpg"_s, jpegOf(gradientPicture(64, 48)));
    writeFile(out() + u"/\x1b[31mred-s.jpg"_s, "kept");  // not replaced, and named with -v
    const QByteArray list =
        platform::nativePath(red) + '\n' + platform::nativePath(in() + u"/a.jpg"_s) + "\r\n";
    const Outcome result = runBatch({u"-v"_s, u"-o"_s, out(), u"--files-from"_s, u"-"_s}, list);
    const std::string err = result.err.toStdString();
    EXPECT_EQ(result.exitCode, 1) << err;  // no file "a.jpg\r"
    EXPECT_FALSE(result.err.contains(u'\r')) << err;
    EXPECT_FALSE(result.err.contains(u'\x1b')) << err;
    EXPECT_TRUE(result.err.contains(u" \\x1b[31mred.jpg\n"_s)) << err;  // the progress line
    EXPECT_TRUE(result.err.contains(u"上書しませんでした: "_s + out() + u"/\\x1b[31mred-s.jpg\n"_s))
        << err;
    EXPECT_TRUE(result.err.contains(in() + u"/a.jpg\\r"_s)) << err;
    EXPECT_EQ(readFile(out() + u"/\x1b[31mred-s.jpg"_s), "kept");
}

// Real photos (fetched by scripts/setup): two jobs write exactly the bytes
// one job writes.
TEST_F(KobaruBatchTest, TwoJobsWriteTheBytesOneJobWritesOnRealPhotos) {
    const QString photos = QStringLiteral(KOBARU_PHOTOS_DIR);
    // The photos are not needed to build the tests, so a missing or empty folder skips this test
    // instead of failing it.
    if (QDir(photos).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty()) {
        GTEST_SKIP() << "no sample photos in " << photos.toStdString() << " (run scripts/setup)";
    }
    const QString one = dir_.filePath(QStringLiteral("one"));
    const QString two = dir_.filePath(QStringLiteral("two"));
    QDir().mkpath(one);
    QDir().mkpath(two);
    // Shared by both runs, so they differ only in --jobs and the save folder.
    const QStringList common = {QStringLiteral("--size"), QStringLiteral("320"),
                                QStringLiteral("--sharp"), QStringLiteral("5"), photos};
    ASSERT_EQ(runBatch(QStringList{QStringLiteral("-o"), one} + common).exitCode, 0);
    ASSERT_EQ(runBatch(QStringList{QStringLiteral("--jobs"), QStringLiteral("2"),
                                   QStringLiteral("-o"), two} +
                       common)
                  .exitCode,
              0);
    const QStringList names = QDir(one).entryList(QDir::Files, QDir::Name);
    // Ensures that each photo has an output; without it, two equally incomplete folders would
    // pass.
    EXPECT_EQ(names.size(), QDir(photos).entryList({QStringLiteral("*.jpg")}, QDir::Files).size());
    // The loop below goes through the names of the first folder only, so a file that exists in
    // just one of the two has to be caught here.
    EXPECT_EQ(QDir(two).entryList(QDir::Files, QDir::Name), names);
    for (const QString& name : names) {
        EXPECT_EQ(readFile(one + u'/' + name), readFile(two + u'/' + name)) << name.toStdString();
    }
}

}  // namespace
}  // namespace kobaru
