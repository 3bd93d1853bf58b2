// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/conversion_scheduler.h"
#include "core/base/conversion_error.h"
#include "core/base/core_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

TEST(ConversionSchedulerTest, AnyExceptionBecomesTheFilesFailure) {
    struct Case {
        const char* name;
        std::function<void()> throwIt;
        Failure expected;  // always naming the file
    };
    const QString path = QStringLiteral("/photos/a.jpg");
    const Case cases[] = {
        {"conversion error",
         [] {
             throw ConversionError(Failure{FailureKind::LibraryError, {}, 0, 42, u"Bogus"_s});
         },
         {FailureKind::LibraryError, path, 0, 42, u"Bogus"_s}},
        {"out of memory", [] { throw std::bad_alloc(); }, {FailureKind::OutOfMemory, path}},
        {"a bug",
         [] { throw std::logic_error("index out of range"); },
         {FailureKind::Unexpected, path, 0, 0, u"index out of range"_s}},
        {"anything", [] { throw 7; }, {FailureKind::Unexpected, path}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int workers : {0, 1}) {
            ConversionScheduler scheduler(workers, [&](const QString&, const StopFlag&) {
                c.throwIt();
                return ConvertedFile();
            });
            const ConversionResult result = scheduler.take(scheduler.submit(path, 0));
            EXPECT_EQ(result.failure, c.expected);
            EXPECT_FALSE(result.stopped);
        }
    }
}

// Waits for `condition`, at most a generous while: a fault that never lets
// it come true fails the test instead of hanging it.
template <typename Condition>
bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        // The time is looked at only after the condition has failed, so it is tested at least
        // once. A condition that reads shared data has to do its own locking, as allStarted does
        // below.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// A conversion that waits, holding its worker, until released.
class Gate {
  public:
    void enter() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        // Both flags share one condition variable, so all waiters are woken and each checks its
        // own flag.
        changed_.notify_all();
        // Waiting releases the mutex, which lets open() take it. The flag is never reset, so once
        // the gate is open, enter() passes straight through.
        ASSERT_TRUE(changed_.wait_for(lock, kPatience, [this] { return open_; }));
    }
    void waitUntilEntered() {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, kPatience, [this] { return entered_; }));
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    static constexpr std::chrono::seconds kPatience{30};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

// What the conversion captures by reference is declared before the scheduler, and so outlives it.
TEST(ConversionSchedulerTest, AWorkerStartsTheLargestWaitingConversionFirst) {
    Gate gate;
    std::mutex mutex;
    std::vector<QString> startedByWorker;
    const std::thread::id caller = std::this_thread::get_id();
    ConversionScheduler scheduler(1, [&](const QString& path, const StopFlag&) {
        // take() may run a job on the calling thread; such a run says nothing about the worker's
        // order and is not recorded.
        if (std::this_thread::get_id() != caller) {
            std::lock_guard lock(mutex);
            startedByWorker.push_back(path);
        }
        if (path == QStringLiteral("first")) {
            gate.enter();
        }
        return ConvertedFile{path.toUtf8(), std::nullopt};
    });
    // The smallest job still starts first, because it is the only one there when the worker looks
    // for work.
    const auto first = scheduler.submit(QStringLiteral("first"), 1);
    gate.waitUntilEntered();  // the worker is busy: the rest wait
    // Submitted as 10, 1000, 100, so neither first-in nor last-in order could give the expected
    // large, middle, small.
    const auto small = scheduler.submit(QStringLiteral("small"), 10);
    const auto large = scheduler.submit(QStringLiteral("large"), 1000);
    const auto middle = scheduler.submit(QStringLiteral("middle"), 100);
    gate.open();
    // Left alone, the worker takes the waiting ones largest first.
    const auto allStarted = [&] {
        std::lock_guard lock(mutex);
        return startedByWorker.size() == 4;
    };
    ASSERT_TRUE(eventually(allStarted));
    // Read without the lock: all four starts have been seen under it, and nothing is added after
    // them.
    EXPECT_EQ(startedByWorker,
              (std::vector<QString>{u"first"_s, u"large"_s, u"middle"_s, u"small"_s}));
    // Results are taken in the caller's order.
    for (const auto& [job, bytes] : {std::pair{small, "small"}, std::pair{first, "first"},
                                     std::pair{large, "large"}, std::pair{middle, "middle"}}) {
        // The bytes are the job's own path, so a result handed to the wrong job would show.
        EXPECT_EQ(scheduler.take(job).converted.bytes, bytes);
    }
}

// Beside a busy worker, a caller taking a small result converts the larger
// waiting ones first, as a worker would: left to the end of a batch, the
// largest would keep one core busy while the others idle.
TEST(ConversionSchedulerTest, BesideWorkersTheCallerConvertsTheLargestWaitingFirst) {
    Gate gate;
    std::vector<QString> convertedByCaller;
    const std::thread::id caller = std::this_thread::get_id();
    ConversionScheduler scheduler(1, [&](const QString& path, const StopFlag&) {
        if (path == QStringLiteral("busy")) {
            gate.enter();
        } else if (std::this_thread::get_id() == caller) {
            convertedByCaller.push_back(path);
        }
        return ConvertedFile{path.toUtf8(), std::nullopt};
    });
    const auto busy = scheduler.submit(QStringLiteral("busy"), 1);
    gate.waitUntilEntered();
    const auto small = scheduler.submit(QStringLiteral("small"), 10);
    const auto large = scheduler.submit(QStringLiteral("large"), 1000);
    const auto middle = scheduler.submit(QStringLiteral("middle"), 100);
    EXPECT_EQ(scheduler.take(small).converted.bytes, "small");
    EXPECT_EQ(convertedByCaller, (std::vector<QString>{u"large"_s, u"middle"_s, u"small"_s}));
    gate.open();
    for (const auto& [job, bytes] :
         {std::pair{busy, "busy"}, std::pair{large, "large"}, std::pair{middle, "middle"}}) {
        EXPECT_EQ(scheduler.take(job).converted.bytes, bytes);
    }
}

// Without workers only take() can run the conversion, which reports the thread it finds itself on.
TEST(ConversionSchedulerTest, TheCallerConvertsWhatNoWorkerHasStarted) {
    const std::thread::id caller = std::this_thread::get_id();
    ConversionScheduler scheduler(0, [&](const QString&, const StopFlag&) {
        return ConvertedFile{std::this_thread::get_id() == caller ? "caller" : "worker",
                             std::nullopt};
    });
    EXPECT_EQ(scheduler.take(scheduler.submit({}, 0)).converted.bytes, "caller");
}

// Taking a result a worker is still making, the caller converts a waiting
// one meanwhile instead of leaving its core idle; results keep their order.
TEST(ConversionSchedulerTest, WhileAWorkerMakesTheTakenResultTheCallerConvertsAWaitingOne) {
    Gate gate;
    const std::thread::id caller = std::this_thread::get_id();
    ConversionScheduler scheduler(1, [&](const QString& path, const StopFlag&) {
        if (path == QStringLiteral("slow")) {
            gate.enter();  // held until the waiting one has begun
        } else {
            gate.open();
        }
        const bool onCaller = std::this_thread::get_id() == caller;
        return ConvertedFile{(path + (onCaller ? u" by caller"_s : u" by worker"_s)).toUtf8(),
                             std::nullopt};
    });
    const auto slow = scheduler.submit(QStringLiteral("slow"), 1000);
    gate.waitUntilEntered();  // the worker has it
    const auto next = scheduler.submit(QStringLiteral("next"), 1);
    EXPECT_EQ(scheduler.take(slow).converted.bytes, "slow by worker");
    EXPECT_EQ(scheduler.take(next).converted.bytes, "next by caller");
}

// A worker's conversion holds its core from the moment it is taken, while it
// still reads its file and before the conversion counts itself; otherwise
// the caller's conversion could start a helper on that core then, and the
// two would share one core for the rest of it. The conversion's own count,
// on the same thread, is the same core and adds none.
TEST(ConversionSchedulerTest, AWorkersConversionHoldsItsCoreFromTheStart) {
    CorePool cores(3);
    Gate gate;
    std::optional<bool> spareInside;
    ConversionScheduler scheduler(
        1,
        [&](const QString&, const StopFlag&) {
            gate.enter();  // "reading the file"
            const CorePool::Claim itself = cores.forConversion();
            spareInside = cores.spare().has_value();
            return ConvertedFile{};
        },
        cores);
    const CorePool::Claim caller = cores.forConversion();
    const auto job = scheduler.submit(QStringLiteral("a"), 1);
    gate.waitUntilEntered();
    {
        // The caller and the worker: one core left.
        const std::optional<CorePool::Claim> third = cores.spare();
        EXPECT_TRUE(third.has_value());
        EXPECT_FALSE(cores.spare().has_value());
    }
    gate.open();
    scheduler.take(job);
    // Still the caller and the worker only.
    EXPECT_EQ(spareInside, std::optional<bool>(true));
}

TEST(ConversionSchedulerTest, StopAllEndsRunningConversionsAndDropsWaitingOnes) {
    Gate gate;
    std::atomic<int> runs = 0;
    ConversionScheduler scheduler(1, [&](const QString&, const StopFlag& stop) {
        ++runs;
        // Opened before it is entered, so the gate does not hold this conversion back; it only
        // tells the test that the conversion is running.
        gate.open();
        gate.enter();
        EXPECT_TRUE(eventually([&] { return stop.requested(); }));
        // Once a stop is requested this throws, so the return below is not reached.
        throwIfStopped(&stop);
        return ConvertedFile{"never", std::nullopt};
    });
    const auto running = scheduler.submit(QStringLiteral("running"), 2);
    gate.waitUntilEntered();
    // The only worker is busy until the stop, so this job is still in the queue when stopAll()
    // comes.
    const auto waiting = scheduler.submit(QStringLiteral("waiting"), 1);
    scheduler.stopAll();  // returns only once the running one has ended
    EXPECT_EQ(runs, 1);
    // The stopped one reports no bytes as converted; the dropped one has no
    // result at all, not an empty file that would look converted.
    const ConversionResult stopped = scheduler.take(running);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.failure.has_value());
    EXPECT_THROW(scheduler.take(waiting), std::logic_error);
    // Still one: asking for the dropped job must not make the caller convert it either.
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kobaru
