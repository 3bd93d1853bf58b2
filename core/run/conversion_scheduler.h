// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_error.h"
#include "core/run/converted_file.h"
#include "core/base/core_pool.h"
#include "core/base/stop_flag.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kobaru {

// What became of one conversion.
struct ConversionResult {
    ConvertedFile converted;
    std::optional<Failure> failure;  // why the file was not converted, naming it
    bool stopped = false;            // stopAll ended the conversion: no bytes, no failure
};

// Runs conversions on worker threads while their results are taken in the
// order the caller chooses. Workers start the largest waiting conversion
// first, so a large photo near the end of a batch does not leave the other
// workers idle. A caller that takes a result converts too rather than wait:
// alone, the conversion it takes; beside workers, the largest waiting one
// (the one it takes, or one whose result it takes later) until its result
// is there, so the caller's core is never idle while there is work.
class ConversionScheduler {
  public:
    using Conversion = std::function<ConvertedFile(const QString& inputPath, const StopFlag& stop)>;

    class Job;

    // `workers` threads besides the caller's (0: the caller converts alone),
    // each counted in `cores` while it converts: the pool the conversions'
    // own helpers take spare cores from.
    ConversionScheduler(int workers, Conversion conversion,
                        CorePool& cores = CorePool::processWide());
    ~ConversionScheduler();
    ConversionScheduler(const ConversionScheduler&) = delete;
    ConversionScheduler& operator=(const ConversionScheduler&) = delete;

    // Queues a conversion; `cost` orders the waiting ones (larger first).
    std::shared_ptr<Job> submit(const QString& inputPath, std::uint64_t cost);

    // The result of `job`, converted on the caller's thread or by a worker
    // (the caller converting waiting ones meanwhile). A job that stopAll
    // dropped cannot be taken (std::logic_error): it has no result.
    ConversionResult take(const std::shared_ptr<Job>& job);

    // Drops every waiting conversion (none of them can be taken any more)
    // and asks the running ones to stop; returns when no worker converts any
    // more.
    void stopAll();
    // A request of `cancel` stops the conversions as stopAll's does; set
    // before the first submit.
    void followStop(const StopFlag* cancel) { stop_.follow(cancel); }

  private:
    void work();
    // Both with the lock held (released while converting).
    void runLargestWaiting(std::unique_lock<std::mutex>& lock);
    void run(std::unique_lock<std::mutex>& lock, Job& job);
    ConversionResult convert(Job& job);

    CorePool& cores_;
    Conversion conversion_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Job>> waiting_;
    int running_ = 0;
    bool closing_ = false;
    StopFlag stop_;
    std::vector<std::thread> threads_;  // last: they end before the rest goes
};

}  // namespace kobaru
