// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/conversion_scheduler.h"

#include "core/run/caught_failure.h"
#include "core/base/core_pool.h"

#include <algorithm>
#include <stdexcept>

namespace kobaru {

class ConversionScheduler::Job {
  public:
    Job(QString inputPath, std::uint64_t cost) : inputPath(std::move(inputPath)), cost(cost) {}

    // Dropped: taken out of the queue by stopAll, never converted.
    enum class State { Waiting, Running, Done, Dropped };

    const QString inputPath;
    const std::uint64_t cost;
    State state = State::Waiting;
    ConversionResult result;
};

ConversionScheduler::ConversionScheduler(int workers, Conversion conversion, CorePool& cores)
    : cores_(cores), conversion_(std::move(conversion)) {
    for (int i = 0; i < workers; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

ConversionScheduler::~ConversionScheduler() {
    stopAll();
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

std::shared_ptr<ConversionScheduler::Job> ConversionScheduler::submit(const QString& inputPath,
                                                                      std::uint64_t cost) {
    auto job = std::make_shared<Job>(inputPath, cost);
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(job);
    }
    changed_.notify_one();
    return job;
}

ConversionResult ConversionScheduler::convert(Job& job) {
    // Whatever goes wrong in one conversion is that file's failure: nothing
    // may escape a worker thread, and the run must go on to its end.
    try {
        return {conversion_(job.inputPath, stop_), std::nullopt};
    } catch (...) {
        const std::optional<Failure> failure = caughtFailure();
        if (!failure) {
            return {{}, std::nullopt, true};  // no failure: the result is dropped unread
        }
        return {{}, withPath(*failure, job.inputPath), false};
    }
}

void ConversionScheduler::runLargestWaiting(std::unique_lock<std::mutex>& lock) {
    const auto largest =
        std::max_element(waiting_.begin(), waiting_.end(),
                         [](const auto& a, const auto& b) { return a->cost < b->cost; });
    const std::shared_ptr<Job> job = *largest;
    waiting_.erase(largest);
    run(lock, *job);
}

void ConversionScheduler::run(std::unique_lock<std::mutex>& lock, Job& job) {
    job.state = Job::State::Running;
    ++running_;
    lock.unlock();
    // Counted from the start, reading the file included: a helper that took
    // this core meanwhile would slow the conversion it was meant to speed.
    const CorePool::Claim counted = cores_.forConversion();
    ConversionResult result = convert(job);
    lock.lock();
    job.result = std::move(result);
    job.state = Job::State::Done;
    --running_;
    changed_.notify_all();
}

void ConversionScheduler::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return;
        }
        // Counted from one conversion to the next while there are more, so
        // that no helper takes the core in between.
        const CorePool::Claim busy = cores_.forConversion();
        while (!waiting_.empty()) {
            runLargestWaiting(lock);
        }
    }
}

ConversionResult ConversionScheduler::take(const std::shared_ptr<Job>& job) {
    std::unique_lock lock(mutex_);
    if (job->state == Job::State::Dropped) {
        // Its result would be empty bytes that look converted.
        throw std::logic_error("a conversion dropped by stopAll was taken");
    }
    while (job->state != Job::State::Done) {
        if (job->state == Job::State::Waiting && threads_.empty()) {
            std::erase(waiting_, job);
            run(lock, *job);
        } else if (!waiting_.empty()) {
            // Beside workers the largest waiting one, this or another (whose
            // result waits to be taken), as a worker would: a large photo
            // started last would leave the other cores idle at the end. And
            // while a worker makes this one, rather than leave this core idle.
            runLargestWaiting(lock);
        } else {
            changed_.wait(lock, [&] { return job->state == Job::State::Done || !waiting_.empty(); });
        }
    }
    return std::move(job->result);
}

void ConversionScheduler::stopAll() {
    std::unique_lock lock(mutex_);
    stop_.request();
    for (const std::shared_ptr<Job>& job : waiting_) {
        job->state = Job::State::Dropped;
    }
    waiting_.clear();
    changed_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace kobaru
