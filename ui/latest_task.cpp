// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/latest_task.h"

#include "core/run/caught_failure.h"
#include "messages/failure_text.h"

#include <QApplication>
#include <QMetaObject>

#include <optional>

namespace kobaru {

// Runs work on a small thread pool and brings its outcome back through a queued call to receiver_.
// Each post first cancels its predecessor, which raises that work's stop flag and advances the
// generation number. The worker keeps its own copies of both, and deliver drops an outcome whose
// number is no longer current.
LatestTask::LatestTask() {
    // Two: a replaced piece of work may still be stopping when its successor starts.
    pool_.setMaxThreadCount(2);
}

LatestTask::~LatestTask() {
    cancel();
    // The workers use this object and receiver_, so both must outlive them; cancelling first lets
    // work that checks its flag end early.
    pool_.waitForDone();
}

void LatestTask::setAwaited(bool awaited, Qt::CursorShape cursor) {
    if (awaited && !awaited_) {
        QApplication::setOverrideCursor(cursor);
    } else if (!awaited && awaited_) {
        QApplication::restoreOverrideCursor();
    } else if (awaited && awaited_) {
        QApplication::changeOverrideCursor(cursor);
    }
    awaited_ = awaited;
}

void LatestTask::cancel() {
    if (stop_) {
        stop_->request();
        stop_.reset();
    }
    // Catches an outcome already queued when the flag is raised: posted under 5, it finds 6 here
    // and is dropped.
    ++generation_;
    setAwaited(false);
}

void LatestTask::post(Qt::CursorShape cursor, std::function<Delivery(const StopFlag&)> work,
                      std::function<void(const QString&)> failed) {
    cancel();
    auto stop = std::make_shared<StopFlag>();
    stop_ = stop;
    const unsigned long generation = generation_;
    setAwaited(true, cursor);
    pool_.start([this, stop, generation, work = std::move(work), failed = std::move(failed)] {
        Delivery delivery;
        try {
            delivery = work(*stop);
        } catch (...) {
            const std::optional<Failure> failure = caughtFailure();
            if (!failure) {
                return;  // stopped: replaced or cancelled
            }
            delivery = [failed, text = failureText(*failure)] { failed(text); };
        }
        if (!stop->requested()) {
            QMetaObject::invokeMethod(
                &receiver_, [this, generation, delivery] { deliver(generation, delivery); },
                Qt::QueuedConnection);
        }
    });
}

void LatestTask::deliver(unsigned long generation, const Delivery& delivery) {
    if (generation != generation_) {
        return;  // replaced or cancelled meanwhile
    }
    // Cleared before the call, because the delivery may start new work, whose flag and cursor must
    // remain.
    stop_.reset();
    setAwaited(false);
    delivery();
}

}  // namespace kobaru
