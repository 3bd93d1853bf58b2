// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/batch_run.h"
#include "core/base/conversion_error.h"
#include "core/formats/photo_image.h"
#include "photo_tree.h"
#include "files/native_path.h"
#include "test_pictures.h"
#include "unreadable_photos.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>

#include <gtest/gtest.h>

#include <QFile>

#include <deque>
#include <map>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

// Plays the user: records what the run shows and answers from a script.
class ScriptedUser : public BatchUser {
  public:
    void showProgress(int totalCount) override {
        events.push_back("show " + std::to_string(totalCount));
        total = totalCount;
        counter = 0;
    }
    void setPaths(const QString& inputPath, const QString&) override {
        events.push_back("paths " + QFileInfo(inputPath).fileName().toStdString());
    }
    StepAnswer StepProgress() override {
        ++counter;
        events.push_back("step " + std::to_string(counter) + "/" + std::to_string(total));
        return cancelAtStep == counter ? StepAnswer::Cancel : StepAnswer::GoOn;
    }
    void closeProgress() override { events.push_back("close"); }
    const StopFlag* cancelNow() const override { return &cancelled; }
    OverwriteAnswer askOverwrite(const QString& outputPath) override {
        return answer("ask " + QFileInfo(outputPath).fileName().toStdString());
    }
    OverwriteAnswer askReplaceSource(const QString& outputPath) override {
        return answer("source " + QFileInfo(outputPath).fileName().toStdString());
    }
    OverwriteAnswer answer(std::string question) {
        events.push_back(std::move(question));
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question";
            return OverwriteAnswer::Cancel;
        }
        const OverwriteAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> events;
    std::deque<OverwriteAnswer> answers;
    int cancelAtStep = -1;
    StopFlag cancelled;  // raised: the files in work stop at once
    int total = 0;
    int counter = 0;
};

// The parameter is the number of jobs given to setJobs. The expectations in each test are the same
// for every value, so working in parallel must not show in the events, the files or the result.
class BatchRunTest : public ::testing::TestWithParam<int> {
  protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without its two
    // folders.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(in()));
        ASSERT_TRUE(QDir().mkpath(out()));
    }
    QString in() const { return root_.filePath(QStringLiteral("in")); }
    QString out() const { return root_.filePath(QStringLiteral("out")); }

    // n photos p01.jpg .. pNN.jpg, each a different small picture.
    std::vector<BatchItem> makePhotos(int n) {
        std::vector<BatchItem> items;
        for (int i = 1; i <= n; ++i) {
            // Padded to two digits so that sorting by name gives the list order: i = 3 becomes
            // p03.jpg, and p10.jpg comes after p09.jpg.
            const QString name = QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            // The width grows with the number while the height stays at 30, so p03.jpg is 43 x 30.
            // Tests that check converted sizes rely on this.
            writeFile(in() + u'/' + name, jpegOf(randomPicture(40 + i, 30, i)));
            items.push_back({name, true, {}});
        }
        return items;
    }

    // The items are taken by value, so a test can pass the same list to a second run. Size is
    // always overwritten with 16; a test that needs another size, or other folders, has to build
    // its own BatchRun.
    BatchResult run(std::vector<BatchItem> items, ScriptedUser& user,
                    ConversionSettings options = {}) {
        options.Size = 16;
        BatchRun batch(in(), out() + u'/', std::move(items), options);
        batch.setJobs(GetParam());
        return batch.run(user);
    }

    // Hidden files are included, so a leftover whose name starts with a dot would break the
    // comparison. Only the top level of the save folder is listed; the tree tests use filesBelow
    // instead.
    QStringList written() const {
        return QDir(out()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Each test gets a new fixture and with it a new folder, which is deleted along with its
    // contents when the fixture goes.
    QTemporaryDir root_;
};

TEST_P(BatchRunTest, ConvertsEveryTickedFileInListOrder) {
    std::vector<BatchItem> items = makePhotos(5);
    items[1].ticked = false;
    items[3].ticked = false;
    ScriptedUser user;
    const BatchResult result = run(items, user);
    EXPECT_EQ(result.end, BatchEnd::Completed);
    EXPECT_EQ(result.handled, 3);
    EXPECT_EQ(written(), (QStringList{u"p01-s.jpg"_s, u"p03-s.jpg"_s, u"p05-s.jpg"_s}));
    // Unticked items neither show their names nor move the bar; with several
    // jobs the user sees exactly what one job shows.
    EXPECT_EQ(user.events,
              (std::vector<std::string>{"show 3", "paths p01.jpg", "step 1/3", "paths p03.jpg",
                                        "step 2/3", "paths p05.jpg", "step 3/3", "close"}));
    PhotoImage converted;
    converted.loadFromFile(out() + QStringLiteral("/p03-s.jpg"));
    EXPECT_EQ(converted.width(), 16);
    EXPECT_EQ(converted.height(), 11);  // 30/43 x 16 = 11.16
}

TEST_P(BatchRunTest, CancelDuringTheFourthOfTenEndsAfterIt) {
    ScriptedUser user;
    user.cancelAtStep = 4;
    const BatchResult result = run(makePhotos(10), user);
    EXPECT_EQ(result.end, BatchEnd::Cancelled);
    EXPECT_EQ(user.counter, 4);
    EXPECT_EQ(written(),
              (QStringList{u"p01-s.jpg"_s, u"p02-s.jpg"_s, u"p03-s.jpg"_s, u"p04-s.jpg"_s}));
    EXPECT_EQ(user.events.back(), "close");
    EXPECT_EQ(result.summary.stop, RunStop::ByUser);
    EXPECT_EQ(result.summary.left, 6);
}

// A cancel raised while a file is in work stops it there: nothing is
// written, and the run ends as cancelled, not failed.
TEST_P(BatchRunTest, CancelNowStopsTheFileInWork) {
    ScriptedUser user;
    user.cancelled.request();
    const BatchResult result = run(makePhotos(3), user);
    EXPECT_EQ(result.end, BatchEnd::Cancelled);
    EXPECT_TRUE(result.summary.failures.empty());
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(user.events, (std::vector<std::string>{"show 3", "paths p01.jpg", "close"}));
}

TEST_P(BatchRunTest, AbortAtTheFifthLeavesItAndTheRestUntouched) {
    std::vector<BatchItem> items = makePhotos(10);
    writeFile(out() + QStringLiteral("/p05-s.jpg"), "old");
    writeFile(out() + QStringLiteral("/p07-s.jpg"), "old");
    ScriptedUser user;
    user.answers = {OverwriteAnswer::Cancel};
    const BatchResult result = run(items, user);
    EXPECT_EQ(result.end, BatchEnd::Aborted);
    EXPECT_EQ(user.counter, 4);
    EXPECT_EQ(result.summary.stop, RunStop::ByUser);
    EXPECT_EQ(result.summary.left, 6);  // the fifth too
    EXPECT_EQ(readFile(out() + QStringLiteral("/p05-s.jpg")), "old");
    EXPECT_EQ(written(), (QStringList{u"p01-s.jpg"_s, u"p02-s.jpg"_s, u"p03-s.jpg"_s,
                                      u"p04-s.jpg"_s, u"p05-s.jpg"_s, u"p07-s.jpg"_s}));
}

TEST_P(BatchRunTest, NoKeepsTheFileAndStillCountsIt) {
    std::vector<BatchItem> items = makePhotos(3);
    writeFile(out() + QStringLiteral("/p02-s.jpg"), "old");
    ScriptedUser user;
    user.answers = {OverwriteAnswer::No};
    const BatchResult result = run(items, user);
    EXPECT_EQ(result.end, BatchEnd::Completed);
    EXPECT_EQ(user.counter, 3);
    EXPECT_EQ(readFile(out() + QStringLiteral("/p02-s.jpg")), "old");
    // A No concerns its own file only; the third must still be converted.
    EXPECT_NE(readFile(out() + QStringLiteral("/p03-s.jpg")), "");
}

// The summary counts what happened to each ticked file: the damaged fifth
// file is named with its reason and the sixth is still written.
TEST_P(BatchRunTest, TheSummaryCountsWrittenSkippedAndFailedFilesAndTheirBytes) {
    std::vector<BatchItem> items = makePhotos(6);
    items[0].ticked = false;
    writeFile(out() + QStringLiteral("/p02-s.jpg"), "old");
    writeFile(in() + QStringLiteral("/p05.jpg"), "broken");
    ScriptedUser user;
    user.answers = {OverwriteAnswer::No};
    ConversionSettings limited;
    limited.MaxFileSize = 100;  // under any JPEG file's tables: over at every quality
    const BatchResult result = run(items, user, limited);
    EXPECT_EQ(result.end, BatchEnd::Completed);
    EXPECT_EQ(result.summary.stop, RunStop::None);
    EXPECT_EQ(result.summary.written, 3);
    EXPECT_EQ(result.summary.skipped, 1);
    ASSERT_EQ(result.summary.failures.size(), 1u);
    EXPECT_EQ(result.summary.failures[0].sourcePath, in() + u"/p05.jpg"_s);
    EXPECT_EQ(result.summary.failures[0].failure.kind, FailureKind::NotAPicture);
    const auto sizeOf = [](const QString& path) { return QFileInfo(path).size(); };
    EXPECT_EQ(result.summary.bytesBefore, sizeOf(in() + u"/p03.jpg"_s) +
                                              sizeOf(in() + u"/p04.jpg"_s) +
                                              sizeOf(in() + u"/p06.jpg"_s));
    EXPECT_EQ(result.summary.bytesAfter, sizeOf(out() + u"/p03-s.jpg"_s) +
                                             sizeOf(out() + u"/p04-s.jpg"_s) +
                                             sizeOf(out() + u"/p06-s.jpg"_s));
    EXPECT_EQ(result.summary.overSizeLimit,
              (QStringList{in() + u"/p03.jpg"_s, in() + u"/p04.jpg"_s, in() + u"/p06.jpg"_s}));
}

TEST_P(BatchRunTest, AllAnswersForTheRestOfThisRunOnly) {
    std::vector<BatchItem> items = makePhotos(4);
    for (const char* name : {"/p01-s.jpg", "/p02-s.jpg", "/p03-s.jpg"}) {
        writeFile(out() + QLatin1String(name), "old");
    }
    ScriptedUser first;
    // Yes covers p01 only, so p02 is asked about as well, and All then covers p03 without a
    // question. A third question would find the script empty and fail the test.
    first.answers = {OverwriteAnswer::Yes, OverwriteAnswer::All};
    EXPECT_EQ(run(items, first).end, BatchEnd::Completed);
    EXPECT_TRUE(first.answers.empty());
    EXPECT_NE(readFile(out() + QStringLiteral("/p03-s.jpg")), "old");

    ScriptedUser second;  // every output exists now: the next run asks again
    // Four answers for four files: p04 had no output before the first run, but that run created
    // it.
    second.answers = {OverwriteAnswer::No, OverwriteAnswer::No, OverwriteAnswer::No,
                      OverwriteAnswer::No};
    EXPECT_EQ(run(items, second).end, BatchEnd::Completed);
    EXPECT_TRUE(second.answers.empty());
}

TEST_P(BatchRunTest, AMissingSaveFolderStopsBeforeAnything) {
    ScriptedUser user;
    BatchRun batch(in(), root_.filePath(QStringLiteral("nowhere")), makePhotos(2), {});
    batch.setJobs(GetParam());
    const BatchResult result = batch.run(user);
    EXPECT_EQ(result.end, BatchEnd::MissingSaveFolder);
    EXPECT_EQ(result.failure,
              Failure(FailureKind::MissingSaveFolder, root_.filePath(QStringLiteral("nowhere"))));
    // The folder is checked before showProgress, so the user sees no progress at all, not even one
    // that closes at once.
    EXPECT_TRUE(user.events.empty());
}

TEST_P(BatchRunTest, ASaveFolderThatIsAFileIsSaidToBeOne) {
    const QString file = root_.filePath(QStringLiteral("was-a-folder"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    ScriptedUser user;
    BatchRun batch(in(), file, makePhotos(2), {});
    batch.setJobs(GetParam());
    const BatchResult result = batch.run(user);
    EXPECT_EQ(result.end, BatchEnd::MissingSaveFolder);
    EXPECT_EQ(result.failure, Failure(FailureKind::MissingSaveFolder, file, ENOTDIR));
    EXPECT_TRUE(user.events.empty());
}

// A photo that cannot be read is its own failure: the run names it with the
// library's error, counts it in the progress and converts the others.
TEST_P(BatchRunTest, ADamagedThirdOfFiveIsNamedWithTheLibrarysErrorAndTheOthersAreWritten) {
    std::vector<BatchItem> items = makePhotos(5);
    QByteArray damaged = readFile(in() + QStringLiteral("/p03.jpg"));
    damaged.truncate(2);  // only the start-of-image marker
    damaged.append("\xFF\xD9", 2);
    writeFile(in() + QStringLiteral("/p03.jpg"), damaged);
    writeFile(out() + QStringLiteral("/p04-s.jpg"), "old");
    ScriptedUser user;
    user.answers = {OverwriteAnswer::Yes};  // a question past the failure is asked
    const BatchResult result = run(items, user);
    EXPECT_EQ(result.end, BatchEnd::Completed);
    EXPECT_FALSE(result.failure);
    ASSERT_EQ(result.summary.failures.size(), 1u);
    const Failure& failure = result.summary.failures[0].failure;
    EXPECT_EQ(failure.kind, FailureKind::LibraryError);
    EXPECT_NE(failure.libraryCode, 0);
    EXPECT_FALSE(failure.detail.isEmpty()) << "the library's own message";
    EXPECT_EQ(failure.path, in() + QStringLiteral("/p03.jpg"));
    EXPECT_EQ(result.summary.failures[0].sourcePath, in() + QStringLiteral("/p03.jpg"));
    EXPECT_EQ(written(), (QStringList{u"p01-s.jpg"_s, u"p02-s.jpg"_s, u"p04-s.jpg"_s,
                                      u"p05-s.jpg"_s}));
    EXPECT_NE(readFile(out() + QStringLiteral("/p04-s.jpg")), "old");
    EXPECT_EQ(user.events,
              (std::vector<std::string>{"show 5", "paths p01.jpg", "step 1/5", "paths p02.jpg",
                                        "step 2/5", "paths p03.jpg", "step 3/5", "paths p04.jpg",
                                        "ask p04-s.jpg", "step 4/5", "paths p05.jpg", "step 5/5",
                                        "close"}));
}

// Plays a user who, at one step, takes the save folder away (moves it), so
// that every later file meets a fault of the whole run at a known place.
class SaveFolderTakenAway : public ScriptedUser {
  public:
    SaveFolderTakenAway(QString saveFolder, int atStep) : folder(std::move(saveFolder)), at(atStep) {}
    StepAnswer StepProgress() override {
        const StepAnswer answer = ScriptedUser::StepProgress();
        if (counter == at) {
            EXPECT_TRUE(QDir().rename(folder, folder + u".moved"_s));
        }
        return answer;
    }
    QString folder;
    int at;
};

// The fault of the whole run stops it at the file that meets it: no later
// file is named, asked about or written, however far the conversions ran
// ahead, and the earlier ones stay written.
TEST_P(BatchRunTest, NoQuestionIsAskedPastAFaultOfTheWholeRun) {
    std::vector<BatchItem> items = makePhotos(5);
    writeFile(out() + QStringLiteral("/p04-s.jpg"), "old");
    writeFile(out() + QStringLiteral("/p05-s.jpg"), "old");
    SaveFolderTakenAway user(out(), 2);  // any question fails the test
    const BatchResult result = run(items, user);
    EXPECT_EQ(result.end, BatchEnd::Failed);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, FailureKind::CannotCreate);
    EXPECT_EQ(result.failedPath, in() + QStringLiteral("/p03.jpg"));
    EXPECT_EQ(user.events,
              (std::vector<std::string>{"show 5", "paths p01.jpg", "step 1/5", "paths p02.jpg",
                                        "step 2/5", "paths p03.jpg", "close"}));
    EXPECT_EQ(QDir(out() + u".moved"_s).entryList(QDir::Files, QDir::Name),
              (QStringList{u"p01-s.jpg"_s, u"p02-s.jpg"_s, u"p04-s.jpg"_s, u"p05-s.jpg"_s}));
    EXPECT_EQ(readFile(out() + QStringLiteral(".moved/p04-s.jpg")), "old");
    EXPECT_EQ(result.summary.stop, RunStop::ByFault);
    EXPECT_EQ(result.summary.left, 2);
}

// More files than may run ahead of the oldest unwritten one (eight a job):
// the fault comes while later conversions are done and waiting, and every
// one of them is dropped unwritten and unnamed.
TEST_P(BatchRunTest, AFaultOfTheWholeRunDropsEveryConversionAheadOfIt) {
    const int count = 8 * 3 + 6;
    SaveFolderTakenAway user(out(), 2);
    const BatchResult result = run(makePhotos(count), user);
    EXPECT_EQ(result.end, BatchEnd::Failed);
    const std::string total = std::to_string(count);
    EXPECT_EQ(user.events,
              (std::vector<std::string>{"show " + total, "paths p01.jpg", "step 1/" + total,
                                        "paths p02.jpg", "step 2/" + total, "paths p03.jpg",
                                        "close"}));
    ASSERT_EQ(result.summary.failures.size(), 1u);
    EXPECT_EQ(result.summary.failures[0].sourcePath, in() + QStringLiteral("/p03.jpg"));
    EXPECT_EQ(result.summary.written, 2);
    EXPECT_EQ(result.summary.left, count - 3);
    EXPECT_EQ(QDir(out() + u".moved"_s).entryList(QDir::Files, QDir::Name),
              (QStringList{u"p01-s.jpg"_s, u"p02-s.jpg"_s}));
}

TEST_P(BatchRunTest, QuestionsComeInListOrderAfterEveryEarlierFileIsWritten) {
    std::vector<BatchItem> items = makePhotos(6);
    writeFile(out() + QStringLiteral("/p03-s.jpg"), "old");
    writeFile(out() + QStringLiteral("/p06-s.jpg"), "old");
    ScriptedUser user;
    user.answers = {OverwriteAnswer::No, OverwriteAnswer::Yes};
    const BatchResult result = run(items, user);
    EXPECT_EQ(result.end, BatchEnd::Completed);
    // Each question follows the step of the file before it, and a file answered with No still gets
    // its own step.
    EXPECT_EQ(user.events,
              (std::vector<std::string>{"show 6", "paths p01.jpg", "step 1/6", "paths p02.jpg",
                                        "step 2/6", "paths p03.jpg", "ask p03-s.jpg", "step 3/6",
                                        "paths p04.jpg", "step 4/6", "paths p05.jpg", "step 5/6",
                                        "paths p06.jpg", "ask p06-s.jpg", "step 6/6", "close"}));
    EXPECT_EQ(readFile(out() + QStringLiteral("/p03-s.jpg")), "old");
    EXPECT_NE(readFile(out() + QStringLiteral("/p06-s.jpg")), "old");
}

// An empty file is said to be empty, turned or not (the library would only
// say its input ended, the size rule that 0/0 is invalid).
TEST_P(BatchRunTest, AnEmptyFileIsNamedAsEmpty) {
    std::vector<BatchItem> items = makePhotos(2);
    writeFile(in() + QStringLiteral("/p02.jpg"), {});
    const std::vector<FileFailure> empty{
        {in() + QStringLiteral("/p02.jpg"),
         Failure(FailureKind::EmptyFile, in() + QStringLiteral("/p02.jpg"))}};
    ScriptedUser user;
    EXPECT_EQ(run(items, user).summary.failures, empty);

    ConversionSettings turned;
    turned.Rotation = RotationMode::rmRight90;
    ScriptedUser again;
    again.answers = {OverwriteAnswer::All};
    EXPECT_EQ(run(items, again, turned).summary.failures, empty);
}

TEST_P(BatchRunTest, ASizeThatIsNoIntegerFailsAtTheFirstTickedFile) {
    ScriptedUser user;
    BatchRun batch(in(), out(), makePhotos(2), {});
    batch.setSizeError({FailureKind::NotAnInteger, {}, 0, 0, QStringLiteral("16a")});
    batch.setJobs(GetParam());
    const BatchResult result = batch.run(user);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, FailureKind::NotAnInteger);
    EXPECT_EQ(result.failure->detail, QStringLiteral("16a"));
    EXPECT_EQ(user.events.front(), "show 2");
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(result.summary.left, 1);
}

// "全てスキップ", as an answer or chosen before the run, keeps every later
// existing file without a question; "全て上書" chosen before the run asks
// nothing either.
TEST_P(BatchRunTest, ExistingFilesFollowThePolicyAndTheSkipAllAnswer) {
    struct Case {
        const char* name;
        ExistingFilePolicy policy;
        std::deque<OverwriteAnswer> answers;
        std::vector<std::string> questions;
        QStringList kept;  // the outputs left "old"
    };
    const Case cases[] = {
        {"skip all at the second", ExistingFilePolicy::Ask,
         {OverwriteAnswer::Yes, OverwriteAnswer::SkipAll},
         {"ask p02-s.jpg", "ask p03-s.jpg"},
         {u"p03-s.jpg"_s, u"p05-s.jpg"_s}},
        {"keep all", ExistingFilePolicy::KeepAll, {}, {},
         {u"p02-s.jpg"_s, u"p03-s.jpg"_s, u"p05-s.jpg"_s}},
        {"replace all", ExistingFilePolicy::ReplaceAll, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(out()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out()));
        std::vector<BatchItem> items = makePhotos(5);
        for (const char* name : {"/p02-s.jpg", "/p03-s.jpg", "/p05-s.jpg"}) {
            writeFile(out() + QLatin1String(name), "old");
        }
        ScriptedUser user;
        user.answers = c.answers;
        BatchRun batch(in(), out(), items, ConversionSettings{});
        batch.setJobs(GetParam());
        batch.setExistingFilePolicy(c.policy);
        const BatchResult result = batch.run(user);
        EXPECT_EQ(result.end, BatchEnd::Completed);
        EXPECT_TRUE(user.answers.empty());
        std::vector<std::string> questions;
        std::copy_if(user.events.begin(), user.events.end(), std::back_inserter(questions),
                     [](const std::string& e) { return e.starts_with("ask"); });
        EXPECT_EQ(questions, c.questions);
        QStringList kept;
        for (const QString& name : written()) {
            if (readFile(out() + u'/' + name) == "old") {
                kept.append(name);
            }
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(result.summary.skipped, c.kept.size());
        EXPECT_EQ(result.summary.written, 5 - c.kept.size());
    }
}

// An empty suffix into the load folder makes every output its own source:
// no policy and no ordinary answer replaces it; only the source question's
// own answer does, or the caller's explicit allowance.
TEST_P(BatchRunTest, ASourceIsReplacedOnlyByItsOwnAnswerOrWhenAllowed) {
    struct Case {
        const char* name;
        ExistingFilePolicy policy;
        bool allowed;
        std::deque<OverwriteAnswer> answers;
        std::vector<std::string> questions;
        std::vector<bool> replaced;  // p01, p02, p03
    };
    const Case cases[] = {
        {"ask", ExistingFilePolicy::Ask, false,
         {OverwriteAnswer::Yes, OverwriteAnswer::ReplaceSource, OverwriteAnswer::All},
         {"source p01.jpg", "source p02.jpg", "source p03.jpg"},
         {false, true, false}},
        {"replace all still asks", ExistingFilePolicy::ReplaceAll, false,
         {OverwriteAnswer::No, OverwriteAnswer::SkipAll},
         {"source p01.jpg", "source p02.jpg"},
         {false, false, false}},
        {"keep all", ExistingFilePolicy::KeepAll, false, {}, {}, {false, false, false}},
        {"allowed", ExistingFilePolicy::ReplaceAll, true, {}, {}, {true, true, true}},
        {"allowed, asked as any file", ExistingFilePolicy::Ask, true,
         {OverwriteAnswer::No, OverwriteAnswer::All},
         {"ask p01.jpg", "ask p02.jpg"},
         {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(in()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(in()));
        std::vector<BatchItem> items = makePhotos(3);
        std::vector<QByteArray> originals;
        for (const BatchItem& item : items) {
            originals.push_back(readFile(in() + u'/' + item.text));
        }
        ScriptedUser user;
        user.answers = c.answers;
        ConversionSettings options;
        options.AddName.clear();
        options.Size = 16;
        BatchRun batch(in() + u'/', in(), items, options);
        batch.setJobs(GetParam());
        batch.setExistingFilePolicy(c.policy);
        batch.allowReplacingSources(c.allowed);
        EXPECT_EQ(batch.run(user).end, BatchEnd::Completed);
        EXPECT_TRUE(user.answers.empty());
        std::vector<std::string> questions;
        std::copy_if(user.events.begin(), user.events.end(), std::back_inserter(questions),
                     [](const std::string& e) {
                         return e.starts_with("ask") || e.starts_with("source");
                     });
        EXPECT_EQ(questions, c.questions);
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(readFile(in() + u'/' + items[i].text) != originals[i], c.replaced[i])
                << items[i].text.toStdString();
        }
        EXPECT_EQ(QDir(in()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }
}

TEST_P(BatchRunTest, ALaterFileReadsWhatAnEarlierOneWroteInTheSameRun) {
    // Saving into the load folder: a.jpg becomes a-s.jpg, which is itself a
    // list item further down and must be read as just written.
    writeFile(in() + QStringLiteral("/a.jpg"), jpegOf(gradientPicture(320, 240)));
    writeFile(in() + QStringLiteral("/a-s.jpg"), jpegOf(gradientPicture(64, 48)));
    // a-s.jpg is one of the run's sources: the source question asks first.
    ScriptedUser user;
    user.answers = {OverwriteAnswer::ReplaceSource};
    ConversionSettings options;
    options.Size = 100;
    options.SizePos = SizeMode::smHorizontal;
    BatchRun batch(in(), in(), {{u"a.jpg"_s, true, {}}, {u"a-s.jpg"_s, true, {}}}, options);
    batch.setJobs(GetParam());
    EXPECT_EQ(batch.run(user).end, BatchEnd::Completed);
    EXPECT_NE(std::find(user.events.begin(), user.events.end(), "source a-s.jpg"),
              user.events.end());
    PhotoImage second;
    second.loadFromFile(in() + QStringLiteral("/a-s-s.jpg"));
    EXPECT_EQ(second.height(), 75);  // from the 100 x 75 file, not the 64 x 48 one
}

// Ticks every name and keeps the order given. Names may contain sub-folders, as those of the photo
// tree do.
std::vector<BatchItem> itemsOf(const QStringList& names) {
    std::vector<BatchItem> items;
    for (const QString& name : names) {
        items.push_back({name, true, {}});
    }
    return items;
}

// The items of a folder tree are written to the same places below the save
// folder, which the run makes as it needs them; the question and the counter
// go over the whole tree as over one folder.
TEST_P(BatchRunTest, ATreeIsMirroredInTheSaveFolder) {
    makePhotoTree(in());
    QDir().mkpath(out() + QStringLiteral("/2024/03 春"));
    writeFile(out() + QStringLiteral("/2024/03 春/IMG_0001-s.jpg"), "old");
    ScriptedUser user;
    user.answers = {OverwriteAnswer::No};
    const BatchResult result = run(itemsOf(photoTreeListing()), user);
    EXPECT_EQ(result.end, BatchEnd::Completed);
    EXPECT_EQ(user.events,
              (std::vector<std::string>{"show 6", "paths A b.jpg", "step 1/6", "paths b.jpg",
                                        "step 2/6", "paths link.jpg", "step 3/6", "paths c.JPG",
                                        "step 4/6", "paths IMG_0001.jpg", "ask IMG_0001-s.jpg",
                                        "step 5/6", "paths d.jpg", "step 6/6", "close"}));
    EXPECT_EQ(filesBelow(out()),
              (QStringList{u"2024/03 春/IMG_0001-s.jpg"_s, u"2024/c-s.JPG"_s, u"A b-s.jpg"_s,
                           u"album/d-s.jpg"_s, u"b-s.jpg"_s, u"link-s.jpg"_s}));
    EXPECT_EQ(readFile(out() + QStringLiteral("/2024/03 春/IMG_0001-s.jpg")), "old");
    PhotoImage deep;
    deep.loadFromFile(out() + QStringLiteral("/album/d-s.jpg"));  // from the 45 x 30 photo
    EXPECT_EQ(deep.width(), 16);
    EXPECT_EQ(deep.height(), 11);
}

// A folder of the tree that cannot be made in the save folder (a file
// stands in its place, which stops root too) fails the files that go there,
// each as a file that cannot be created; the save folder still takes the
// others.
TEST_P(BatchRunTest, ASubFolderThatCannotBeMadeFailsOnlyTheFilesGoingThere) {
    makePhotoTree(in());
    writeFile(out() + QStringLiteral("/2024"), "in the way");
    ScriptedUser user;
    const BatchResult result = run(itemsOf(photoTreeListing()), user);
    EXPECT_EQ(result.end, BatchEnd::Completed);
    ASSERT_EQ(result.summary.failures.size(), 2u);
    const FileFailure& first = result.summary.failures[0];
    EXPECT_EQ(first.failure.kind, FailureKind::CannotCreate);
    EXPECT_EQ(first.failure.path, out() + QStringLiteral("/2024/c-s.JPG"));
    EXPECT_EQ(first.failure.errorNumber, EEXIST);
    EXPECT_EQ(first.sourcePath, in() + QStringLiteral("/2024/c.JPG"));
    EXPECT_EQ(result.summary.failures[1].sourcePath,
              in() + QStringLiteral("/2024/03 春/IMG_0001.jpg"));
    EXPECT_EQ(result.handled, 6);
    EXPECT_EQ(filesBelow(out()), (QStringList{u"2024"_s, u"A b-s.jpg"_s,
                                              u"album/d-s.jpg"_s, u"b-s.jpg"_s, u"link-s.jpg"_s}));
}

// Reads the time with stat to get the nanoseconds. If stat fails, the test is marked as failed but
// goes on, with the zeros that info was initialised to.
timespec modifiedTime(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(platform::nativePath(path).constData(), &info), 0);
    return info.st_mtim;
}

timespec accessTime(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(platform::nativePath(path).constData(), &info), 0);
    return info.st_atim;
}

// timespec has no comparison of its own. The tests use this inside EXPECT_TRUE, as EXPECT_EQ would
// compare from within gtest's namespace, where this operator is not found.
bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The source's times are taken before it is read: an access time long past
// would be moved to now by the reading itself (relatime does that too).
TEST_P(BatchRunTest, KeepDatesGivesEachOutputItsSourcesTimesToTheNanosecond) {
    std::vector<BatchItem> items = makePhotos(2);
    const timespec accessed{1'000'000'000, 123'456'789};  // September 2001
    const timespec modified{1'200'000'000, 987'654'321};  // January 2008
    // utimensat expects the access time first and the modification time second.
    const timespec times[2] = {accessed, modified};
    const QString source = in() + QStringLiteral("/p01.jpg");
    ASSERT_EQ(::utimensat(AT_FDCWD, platform::nativePath(source).constData(), times, 0), 0);
    const QString output = out() + QStringLiteral("/p01-s.jpg");

    ConversionSettings keep;
    keep.KeepDates = true;
    ScriptedUser user;
    EXPECT_EQ(run(items, user, keep).end, BatchEnd::Completed);
    EXPECT_TRUE(modifiedTime(output) == modified);
    EXPECT_TRUE(accessTime(output) == accessed);
    // p02 keeps the times of its own source, so those of p01 must not carry over to it.
    EXPECT_FALSE(modifiedTime(out() + QStringLiteral("/p02-s.jpg")) == modified);

    // Sets the old times again, as the first run's reading may have moved the access time. The
    // source is then clearly older than the new output, which must not take its date.
    ASSERT_EQ(::utimensat(AT_FDCWD, platform::nativePath(source).constData(), times, 0), 0);
    ScriptedUser again;
    again.answers = {OverwriteAnswer::All};
    EXPECT_EQ(run(items, again).end, BatchEnd::Completed);  // the option off
    EXPECT_FALSE(modifiedTime(output) == modified);
    EXPECT_GT(modifiedTime(output).tv_sec, modified.tv_sec);
}

// Twenty photos of which three cannot be read: seventeen outputs and the
// three named with their reasons; with three jobs the same bytes and the same
// summary as with one.
TEST(BatchRunFailuresTest, SeventeenOfTwentyAreWrittenTheSameWithOneJobOrThree) {
    QTemporaryDir root;
    const QString in = root.filePath(u"in"_s);
    ASSERT_TRUE(QDir().mkpath(in));
    const std::vector<UnreadablePhoto> unreadable = writePhotosWithThreeUnreadable(in, 20);
    std::vector<BatchItem> items;
    for (const QString& name : photoNames(20)) {
        items.push_back({name, true, {}});
    }
    std::map<int, BatchSummary> summaries;
    std::map<int, std::map<QString, QByteArray>> outputs;
    for (const int jobs : {1, 3}) {
        const QString out = root.filePath(u"out%1"_s.arg(jobs));
        ASSERT_TRUE(QDir().mkpath(out));
        ConversionSettings options;
        options.Size = 16;
        BatchRun batch(in, out, items, options);
        batch.setJobs(jobs);
        ScriptedUser user;
        const BatchResult result = batch.run(user);
        EXPECT_EQ(result.end, BatchEnd::Completed);
        EXPECT_EQ(user.counter, 20) << "a failed file moves the bar too";
        summaries[jobs] = result.summary;
        summaries[jobs].elapsed = {};
        for (const QString& name : QDir(out).entryList(QDir::Files)) {
            outputs[jobs][name] = readFile(out + u'/' + name);
        }
    }
    const BatchSummary& summary = summaries[1];
    EXPECT_EQ(summary.written, 17);
    EXPECT_EQ(outputs[1].size(), 17u);
    EXPECT_EQ(outputs[1].count(u"p04-s.jpg"_s), 1u);
    ASSERT_EQ(summary.failures.size(), unreadable.size());
    for (std::size_t i = 0; i < unreadable.size(); ++i) {
        SCOPED_TRACE(unreadable[i].name.toStdString());
        EXPECT_EQ(summary.failures[i].sourcePath, in + u'/' + unreadable[i].name);
        EXPECT_EQ(summary.failures[i].failure.kind, unreadable[i].kind);
        EXPECT_EQ(summary.failures[i].failure.path, in + u'/' + unreadable[i].name);
    }
    EXPECT_EQ(summary.stop, RunStop::None);
    EXPECT_TRUE(outputs[1] == outputs[3]) << "the bytes differ between one job and three";
    EXPECT_EQ(summaries[3].written, summary.written);
    EXPECT_EQ(summaries[3].failures, summary.failures);
    EXPECT_EQ(summaries[3].bytesBefore, summary.bytesBefore);
    EXPECT_EQ(summaries[3].bytesAfter, summary.bytesAfter);
}

// Runs every test with one job and with three. The generator makes the job count part of the test
// name, so a failure shows at once which of the two it concerns.
INSTANTIATE_TEST_SUITE_P(Jobs, BatchRunTest, ::testing::Values(1, 3),
                         [](const auto& p) { return "jobs" + std::to_string(p.param); });

}  // namespace
}  // namespace kobaru
