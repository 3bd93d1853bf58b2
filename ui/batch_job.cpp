// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch_job.h"

#include "core/run/caught_failure.h"
#include "core/base/conversion_error.h"
#include "files/thread_priority.h"

#include <QMetaObject>
#include <QThread>

namespace kobaru {

// The run's user on the worker thread: every call becomes a signal of the
// job; the progress and the questions wait, the steps only post.
class BatchJob::WorkerUser : public BatchUser {
  public:
    explicit WorkerUser(BatchJob& job) : job(job) {}

    void showProgress(int totalCount) override {
        // The open mark is changed on the job's thread only, so it needs no lock.
        job.postAndWait([totalCount](BatchJob& j) {
            j.progressOpen = true;
            emit j.progressShown(totalCount);
        });
    }
    void setPaths(const QString& inputPath, const QString& outputPath) override {
        job.post(
            [inputPath, outputPath](BatchJob& j) { emit j.pathsShown(inputPath, outputPath); });
    }
    StepAnswer StepProgress() override {
        job.post([](BatchJob& j) { emit j.fileDone(); });
        // The flag is read directly on the worker, so a cancel counts at this step even if the
        // posted signal has not been handled yet.
        return job.stopNow.requested() ? StepAnswer::Cancel : StepAnswer::GoOn;
    }
    void closeProgress() override {
        job.post([](BatchJob& j) {
            j.progressOpen = false;
            emit j.progressClosed();
        });
    }
    OverwriteAnswer askOverwrite(const QString& outputPath) override {
        return job.ask(outputPath, false);
    }
    OverwriteAnswer askReplaceSource(const QString& outputPath) override {
        return job.ask(outputPath, true);
    }
    const StopFlag* cancelNow() const override { return &job.stopNow; }

  private:
    BatchJob& job;
};

namespace {

BatchResult failedWith(const Failure& failure) {
    BatchResult result;
    result.end = BatchEnd::Failed;
    result.failure = failure;
    result.summary.stop = RunStop::ByFault;
    return result;
}

}  // namespace

BatchJob::BatchJob(Run run, QObject* parent) : QObject(parent), run(std::move(run)) {}

BatchJob::~BatchJob() {
    stopNow.request();
    {
        // Set under the lock so that a worker which has just checked its condition and is about to
        // sleep cannot miss the wake-up.
        const std::lock_guard<std::mutex> guard(lock);
        abandoned = true;
    }
    changed.notify_all();
    if (worker) {
        // The worker uses the job's members until it ends, so they must not be destroyed earlier.
        worker->wait();
    }
}

void BatchJob::start() {
    // The worker is kept after the run, so a second start does nothing even when the first run has
    // finished.
    if (worker) {
        return;
    }
    running = true;
    worker.reset(QThread::create([this] { work(); }));
    worker->start();
}

void BatchJob::work() {
    // The conversions (this thread and the workers it starts) give way to
    // the window.
    platform::lowerThisThreadsPriorityForGood();
    WorkerUser user(*this);
    try {
        outcome = run(user);
    } catch (...) {
        outcome = failedWith(caughtFailure().value_or(Failure{FailureKind::Unexpected}));
    }
    // Posted last: queued calls to one object run in order, so everything the run reported arrives
    // before the end.
    post([](BatchJob& j) { j.end(); });
}

void BatchJob::end() {
    worker->wait();  // the outcome is written: the thread has ended or is ending
    running = false;
    // Still open when the run threw between showing and closing its progress.
    if (progressOpen) {
        progressOpen = false;
        emit progressClosed();
    }
    emit finished();
}

template <typename Emit>
void BatchJob::post(Emit emitIt) {
    QMetaObject::invokeMethod(
        this, [this, emitIt] { emitIt(*this); }, Qt::QueuedConnection);
}

template <typename Emit>
void BatchJob::postAndWait(Emit emitIt) {
    // Shared, because an abandoned job lets the worker return while the posted call, which writes
    // this flag, may still be queued.
    auto done = std::make_shared<bool>(false);
    post([this, emitIt, done](BatchJob& j) {
        emitIt(j);
        {
            const std::lock_guard<std::mutex> guard(lock);
            *done = true;
        }
        changed.notify_all();
    });
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return *done || abandoned; });
}

OverwriteAnswer BatchJob::ask(const QString& outputPath, bool aboutSource) {
    {
        // The stop check and the waiting mark share one lock. A cancel raises the flag before it
        // answers, so either it is seen here or its answer finds the question waiting.
        const std::lock_guard<std::mutex> guard(lock);
        if (stopNow.requested() || abandoned) {
            return OverwriteAnswer::Cancel;
        }
        waitingForAnswer = true;
        // Clears the answer to the previous question, which would otherwise end this wait at once.
        given.reset();
    }
    post([outputPath, aboutSource](BatchJob& j) { emit j.questionAsked(outputPath, aboutSource); });
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return given.has_value() || abandoned; });
    waitingForAnswer = false;
    // No answer is present when the job was abandoned, and that counts as a cancel.
    return given.value_or(OverwriteAnswer::Cancel);
}

void BatchJob::answer(OverwriteAnswer answerGiven) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        // The first answer stands: a second click, or one that comes when nothing is asked, is not
        // kept for the next question.
        if (!waitingForAnswer || given) {
            return;
        }
        given = answerGiven;
    }
    changed.notify_all();
}

void BatchJob::cancel() {
    stopNow.request();
    answer(OverwriteAnswer::Cancel);
}

}  // namespace kobaru
