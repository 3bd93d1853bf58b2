// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/batch_run.h"
#include "core/run/batch_user.h"
#include "core/base/stop_flag.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace kobaru {

// A batch run as a job of the thread the job lives on (the interface
// thread): the run goes on on a worker thread of its own, what it tells its
// user arrives here as signals, in the run's order, and the answer to its
// question and a cancel come back through slots. Only the worker ever
// waits: for the progress to have been shown (so that a cancel pressed at
// once counts before the first file) and for the answer to a question.
// Whatever the run throws ends it as failed; a progress shown and not
// closed is closed before `finished`.
class BatchJob : public QObject {
    Q_OBJECT

  public:
    using Run = std::function<BatchResult(BatchUser&)>;

    explicit BatchJob(Run run, QObject* parent = nullptr);
    // Cancels the run (as `cancel`) and waits for it to end; no signal
    // comes after.
    ~BatchJob() override;
    BatchJob(const BatchJob&) = delete;
    BatchJob& operator=(const BatchJob&) = delete;

    // Starts the run on the worker thread (once).
    void start();
    // Started, and `finished` not yet emitted.
    bool isRunning() const { return running; }
    // How the run ended; valid once `finished` is emitted.
    const BatchResult& result() const { return outcome; }

  public slots:
    // The answer to the question asked last; nothing when none waits.
    void answer(OverwriteAnswer given);
    // The run ends as cancelled: the files in work stop at once (the run's
    // stop flag), and a waiting question is answered " 全て中止", so nothing
    // is replaced unasked.
    void cancel();

  signals:
    void progressShown(int totalCount);
    void pathsShown(const QString& inputPath, const QString& outputPath);
    // One more file handled.
    void fileDone();
    void progressClosed();
    // `outputPath` exists (or, `aboutSource`, is one of the run's own
    // sources): the run waits for `answer`.
    void questionAsked(const QString& outputPath, bool aboutSource);
    void finished();

  private:
    class WorkerUser;

    void work();
    void end();
    // On the worker thread: posts `emitIt` to this job's thread.
    template <typename Emit>
    void post(Emit emitIt);
    // On the worker thread: posts `emitIt` and waits until it has been
    // carried out or the job is abandoned.
    template <typename Emit>
    void postAndWait(Emit emitIt);
    OverwriteAnswer ask(const QString& outputPath, bool aboutSource);

    Run run;
    std::unique_ptr<QThread> worker;
    BatchResult outcome;
    bool running = false;
    bool progressOpen = false;  // on this job's thread: shown and not yet closed

    StopFlag stopNow;  // raised by cancel: read by the steps and the files in work
    std::mutex lock;
    std::condition_variable changed;
    bool abandoned = false;                // the job is going away
    bool waitingForAnswer = false;         // a question is asked
    std::optional<OverwriteAnswer> given;  // its answer
};

}  // namespace kobaru
