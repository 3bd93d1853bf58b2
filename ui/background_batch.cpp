// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/background_batch.h"

#include "core/caught_failure.h"
#include "core/conversion_error.h"
#include "files/thread_priority.h"
#include "ui/interface_thread_user.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>

#include <thread>

namespace kobaru {
namespace {

// The user as the run left it: a progress shown and not closed is closed.
class ClosingUser : public BatchUser {
  public:
    explicit ClosingUser(BatchUser& user) : user(user) {}
    ~ClosingUser() override {
        if (open) {
            user.closeProgress();
        }
    }
    void showProgress(int totalCount) override {
        open = true;
        user.showProgress(totalCount);
    }
    void setPaths(const QString& inputPath, const QString& outputPath) override {
        user.setPaths(inputPath, outputPath);
    }
    StepAnswer StepProgress() override { return user.StepProgress(); }
    void closeProgress() override {
        open = false;
        user.closeProgress();
    }
    OverwriteAnswer askOverwrite(const QString& outputPath) override {
        return user.askOverwrite(outputPath);
    }
    OverwriteAnswer askReplaceSource(const QString& outputPath) override {
        return user.askReplaceSource(outputPath);
    }

  private:
    BatchUser& user;
    bool open = false;
};

BatchResult failedWith(const Failure& failure) {
    BatchResult result;
    result.end = BatchEnd::Failed;
    result.failure = failure;
    result.summary.stop = RunStop::ByFault;
    return result;
}

}  // namespace

BatchResult runInBackground(BatchRun& run, BatchUser& user, QObject* context) {
    return runInBackground([&run](BatchUser& carried) { return run.run(carried); }, user, context);
}

BatchResult runInBackground(const std::function<BatchResult(BatchUser&)>& run, BatchUser& user,
                            QObject* context) {
    ClosingUser closing(user);  // on the interface thread: its destructor runs here
    InterfaceThreadUser carried(closing, context);
    BatchResult result;
    QEventLoop loop;
    std::thread thread([&] {
        // The conversions (this thread and the workers it starts) give way
        // to the window, which the run waits for at every step.
        platform::lowerThisThreadsPriorityForGood();
        try {
            result = run(carried);
        } catch (...) {
            result = failedWith(caughtFailure().value_or(Failure{FailureKind::Unexpected}));
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    thread.join();
    return result;
}

}  // namespace kobaru
