// SPDX-License-Identifier: GPL-3.0-or-later
// Every thread of the window that runs work for it (the background decodes
// and the convert command's run) turns whatever the work throws into a
// failure shown to the user: nothing escapes a thread, which would end the
// program.
#include "core/base/conversion_error.h"
#include "core/base/stop_flag.h"
#include "messages/failure_text.h"
#include "ui/batch_job.h"
#include "ui/latest_task.h"

#include <QEventLoop>
#include <QObject>
#include <QTest>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace kobaru {
namespace {

// Runs one table of throwing functions through both LatestTask and BatchJob and compares what
// comes out with the Failure listed for each. LatestTask delivers it as text to a callback, while
// BatchJob keeps it in a result that is read after its finished signal. Both tests turn an event
// loop while they wait. This limit applies to the LatestTask wait; the BatchJob test waits for the
// signal without one.
constexpr int kPatienceMs = 30000;

struct ThrowCase {
    const char* name;
    std::function<void()> throwIt;
    Failure expected;
};

// The table is static, so the references to its entries that the work captures stay valid while
// another thread uses them.
const std::vector<ThrowCase>& throwCases() {
    // A ConversionError keeps its own Failure and bad_alloc has its own kind. Another standard
    // exception becomes Unexpected with its what() text; a thrown int has no text to carry, so its
    // Failure holds the kind alone.
    static const std::vector<ThrowCase> cases = {
        {"conversion error",
         [] {
             throw ConversionError(Failure{FailureKind::NotAPicture, QStringLiteral("/a.jpg")});
         },
         {FailureKind::NotAPicture, QStringLiteral("/a.jpg")}},
        {"out of memory", [] { throw std::bad_alloc(); }, {FailureKind::OutOfMemory}},
        {"a bug",
         [] { throw std::logic_error("index out of range"); },
         {FailureKind::Unexpected, {}, 0, 0, QStringLiteral("index out of range")}},
        {"anything", [] { throw 7; }, {FailureKind::Unexpected}},
    };
    return cases;
}

TEST(WorkerFailure, AnythingTheBackgroundWorkThrowsIsDeliveredAsItsFailure) {
    for (const ThrowCase& c : throwCases()) {
        SCOPED_TRACE(c.name);
        LatestTask task;
        std::optional<QString> failure;
        bool done = false;
        task.start<int>(
            Qt::BusyCursor,
            [&c](const StopFlag&) {
                c.throwIt();
                return 0;
            },
            [&done](int&) { done = true; }, [&failure](const QString& text) { failure = text; });
        // An assertion that leaves the test, because the next line dereferences the optional.
        ASSERT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, kPatienceMs));
        EXPECT_EQ(*failure, failureText(c.expected));
        EXPECT_FALSE(done);
        EXPECT_FALSE(task.awaited());
    }
}

TEST(WorkerFailure, AnythingTheWindowsRunThrowsEndsItFailedWithTheProgressClosed) {
    for (const ThrowCase& c : throwCases()) {
        SCOPED_TRACE(c.name);
        BatchJob job([&c](BatchUser& user) -> BatchResult {
            // Opens the progress before the throw, so the closed count of 1 below proves that the
            // failing path closes it too.
            user.showProgress(3);
            c.throwIt();
            return {};
        });
        int shown = 0;
        int closed = 0;
        QObject::connect(&job, &BatchJob::progressShown, [&shown] { ++shown; });
        QObject::connect(&job, &BatchJob::progressClosed, [&closed] { ++closed; });
        QEventLoop end;
        // Connected before the start, so that an early finish is not missed and exec() left
        // waiting.
        QObject::connect(&job, &BatchJob::finished, &end, &QEventLoop::quit);
        job.start();
        end.exec();
        EXPECT_EQ(job.result().end, BatchEnd::Failed);
        EXPECT_EQ(job.result().failure, c.expected);
        EXPECT_EQ(job.result().summary.stop, RunStop::ByFault);  // the summary says why it stopped
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(closed, 1);
    }
}

}  // namespace
}  // namespace kobaru
