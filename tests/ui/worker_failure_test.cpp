// SPDX-License-Identifier: GPL-3.0-or-later
// Every thread of the window that runs work for it (the background decodes
// and the convert command's run) turns whatever the work throws into a
// failure shown to the user: nothing escapes a thread, which would end the
// program.
#include "core/conversion_error.h"
#include "core/stop_flag.h"
#include "messages/failure_text.h"
#include "ui/background_batch.h"
#include "ui/latest_task.h"

#include <QObject>
#include <QTest>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace kobaru {
namespace {

constexpr int kPatienceMs = 30000;

struct ThrowCase {
    const char* name;
    std::function<void()> throwIt;
    Failure expected;
};

const std::vector<ThrowCase>& throwCases() {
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, kPatienceMs));
        EXPECT_EQ(*failure, failureText(c.expected));
        EXPECT_FALSE(done);
        EXPECT_FALSE(task.awaited());
    }
}

// Records what the run told its user.
class RecordingUser : public BatchUser {
  public:
    void showProgress(int) override { ++shown; }
    void setPaths(const QString&, const QString&) override {}
    StepAnswer StepProgress() override { return StepAnswer::GoOn; }
    void closeProgress() override { ++closed; }
    OverwriteAnswer askOverwrite(const QString&) override { return OverwriteAnswer::No; }
    OverwriteAnswer askReplaceSource(const QString&) override { return OverwriteAnswer::No; }

    int shown = 0;
    int closed = 0;
};

TEST(WorkerFailure, AnythingTheWindowsRunThrowsEndsItFailedWithTheProgressClosed) {
    QObject context;
    for (const ThrowCase& c : throwCases()) {
        SCOPED_TRACE(c.name);
        RecordingUser user;
        const BatchResult result = runInBackground(
            [&c](BatchUser& carried) -> BatchResult {
                carried.showProgress(3);
                c.throwIt();
                return {};
            },
            user, &context);
        EXPECT_EQ(result.end, BatchEnd::Failed);
        EXPECT_EQ(result.failure, c.expected);
        EXPECT_EQ(user.shown, 1);
        EXPECT_EQ(user.closed, 1);
    }
}

}  // namespace
}  // namespace kobaru
