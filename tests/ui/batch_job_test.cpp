// SPDX-License-Identifier: GPL-3.0-or-later
// The window's batch run as a job: the run's calls arrive as signals on the
// interface thread in the run's order, the question waits on the worker
// thread for the answer given through the slot, and cancel (or the job
// going away) ends a waiting question as " 全て中止" would.
#include "ui/batch_job.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kobaru {
namespace {

void runToEnd(BatchJob& job) {
    QEventLoop end;
    QObject::connect(&job, &BatchJob::finished, &end, &QEventLoop::quit);
    job.start();
    end.exec();
}

QString answerName(OverwriteAnswer answer) {
    switch (answer) {
        case OverwriteAnswer::Yes:
            return QStringLiteral("yes");
        case OverwriteAnswer::No:
            return QStringLiteral("no");
        case OverwriteAnswer::All:
            return QStringLiteral("all");
        case OverwriteAnswer::SkipAll:
            return QStringLiteral("skip all");
        case OverwriteAnswer::Cancel:
            return QStringLiteral("cancel");
        case OverwriteAnswer::ReplaceSource:
            return QStringLiteral("replace source");
    }
    return {};
}

QString stepName(StepAnswer answer) {
    return answer == StepAnswer::Cancel ? QStringLiteral("cancel") : QStringLiteral("go on");
}

// Whether the run's stop flag, which the files in work read, is raised.
QString stopFlagOf(const BatchUser& user) {
    return user.cancelNow() != nullptr && user.cancelNow()->requested() ? QStringLiteral("stop")
                                                                          : QStringLiteral("no stop");
}

// Every signal of `job` as a line of `seen`, each checked to arrive on the
// interface thread.
void record(BatchJob& job, QStringList& seen, bool& offThread) {
    const auto note = [&seen, &offThread](const QString& line) {
        offThread = offThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        seen.append(line);
    };
    QObject::connect(&job, &BatchJob::progressShown,
                     [note](int total) { note(QStringLiteral("shown %1").arg(total)); });
    QObject::connect(&job, &BatchJob::pathsShown, [note](const QString& in, const QString& out) {
        note(QStringLiteral("paths %1 %2").arg(in, out));
    });
    QObject::connect(&job, &BatchJob::fileDone, [note] { note(QStringLiteral("done")); });
    QObject::connect(&job, &BatchJob::progressClosed, [note] { note(QStringLiteral("closed")); });
    QObject::connect(&job, &BatchJob::questionAsked, [note](const QString& path, bool source) {
        note(QStringLiteral("asked %1%2")
                 .arg(path, source ? QStringLiteral(" (source)") : QString()));
    });
    QObject::connect(&job, &BatchJob::finished, [note] { note(QStringLiteral("finished")); });
}

TEST(BatchJob, TheRunsCallsArriveInOrderAndEachQuestionWaitsForItsAnswer) {
    QStringList told;  // what the run got back, written on the worker thread
    BatchJob job([&told](BatchUser& user) {
        user.showProgress(2);
        user.setPaths(QStringLiteral("/in/a.jpg"), QStringLiteral("/out/a-s.jpg"));
        told.append(answerName(user.askOverwrite(QStringLiteral("/out/a-s.jpg"))));
        told.append(stopFlagOf(user));
        told.append(stepName(user.StepProgress()));
        user.setPaths(QStringLiteral("/in/b.jpg"), QStringLiteral("/in/b.jpg"));
        told.append(answerName(user.askReplaceSource(QStringLiteral("/in/b.jpg"))));
        told.append(stepName(user.StepProgress()));
        user.closeProgress();
        BatchResult result;
        result.end = BatchEnd::Completed;
        return result;
    });
    QStringList seen;
    bool offThread = false;
    record(job, seen, offThread);
    // Answered from the event loop, later: the interface thread is free
    // while the run waits.
    std::vector<OverwriteAnswer> answers = {OverwriteAnswer::SkipAll,
                                            OverwriteAnswer::ReplaceSource};
    QObject::connect(&job, &BatchJob::questionAsked, &job, [&] {
        const OverwriteAnswer given = answers.front();
        answers.erase(answers.begin());
        QTimer::singleShot(0, &job, [&job, given] { job.answer(given); });
    });
    runToEnd(job);
    EXPECT_EQ(seen, (QStringList{u"shown 2"_qs, u"paths /in/a.jpg /out/a-s.jpg"_qs,
                                 u"asked /out/a-s.jpg"_qs, u"done"_qs,
                                 u"paths /in/b.jpg /in/b.jpg"_qs, u"asked /in/b.jpg (source)"_qs,
                                 u"done"_qs, u"closed"_qs, u"finished"_qs}));
    EXPECT_FALSE(offThread);
    EXPECT_EQ(told, (QStringList{u"skip all"_qs, u"no stop"_qs, u"go on"_qs, u"replace source"_qs,
                                 u"go on"_qs}));
    EXPECT_EQ(job.result().end, BatchEnd::Completed);
    EXPECT_FALSE(job.isRunning());
}

// Cancel while a question waits answers it " 全て中止"; a later answer is
// no answer, a later question is not asked, and the next step says cancel.
TEST(BatchJob, CancelDuringAQuestionAnswersItAndStopsTheRun) {
    QStringList told;
    BatchJob job([&told](BatchUser& user) {
        user.showProgress(2);
        told.append(answerName(user.askOverwrite(QStringLiteral("/out/a-s.jpg"))));
        told.append(stopFlagOf(user));
        told.append(stepName(user.StepProgress()));
        told.append(answerName(user.askOverwrite(QStringLiteral("/out/b-s.jpg"))));
        user.closeProgress();
        return BatchResult{};
    });
    QStringList seen;
    bool offThread = false;
    record(job, seen, offThread);
    QObject::connect(&job, &BatchJob::questionAsked, &job, [&job] {
        job.cancel();
        job.answer(OverwriteAnswer::Yes);
    });
    runToEnd(job);
    EXPECT_EQ(told, (QStringList{u"cancel"_qs, u"stop"_qs, u"cancel"_qs, u"cancel"_qs}));
    EXPECT_EQ(seen, (QStringList{u"shown 2"_qs, u"asked /out/a-s.jpg"_qs, u"done"_qs, u"closed"_qs,
                                 u"finished"_qs}));
}

// The run goes on only once the progress has been shown, so a cancel
// pressed the moment it appears stops the first file and counts at the
// first step.
TEST(BatchJob, ACancelAsTheProgressAppearsCountsAtTheFirstStep) {
    QStringList told;
    BatchJob job([&told](BatchUser& user) {
        user.showProgress(3);
        told.append(stopFlagOf(user));
        for (int i = 0; i < 3; ++i) {
            const StepAnswer step = user.StepProgress();
            told.append(stepName(step));
            if (step == StepAnswer::Cancel) {
                break;
            }
        }
        user.closeProgress();
        return BatchResult{};
    });
    QObject::connect(&job, &BatchJob::progressShown, &job, &BatchJob::cancel);
    runToEnd(job);
    EXPECT_EQ(told, (QStringList{u"stop"_qs, u"cancel"_qs}));
}

// The job going away while its question waits (the window is destroyed)
// ends the run with " 全て中止" and waits for it; nothing is signalled after.
TEST(BatchJob, DestroyingTheJobDuringAQuestionEndsTheRunWithoutWaitingForever) {
    auto told = std::make_shared<QStringList>();
    auto job = std::make_unique<BatchJob>([told](BatchUser& user) {
        user.showProgress(1);
        told->append(answerName(user.askOverwrite(QStringLiteral("/out/a-s.jpg"))));
        told->append(stepName(user.StepProgress()));
        user.closeProgress();
        return BatchResult{};
    });
    bool finished = false;
    QObject::connect(job.get(), &BatchJob::finished, [&finished] { finished = true; });
    QEventLoop asked;
    QObject::connect(job.get(), &BatchJob::questionAsked, &asked, &QEventLoop::quit);
    job->start();
    asked.exec();
    job.reset();
    EXPECT_EQ(*told, (QStringList{u"cancel"_qs, u"cancel"_qs}));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace kobaru
