// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/stop_flag.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace kobaru {

// Runs one piece of slow work (a decode, a conversion) off the interface
// thread and hands its outcome back on the interface thread; a newer start
// replaces an older one, whose work is asked to stop and whose outcome is
// never delivered. While an outcome is awaited the application shows the
// given busy cursor.
class LatestTask {
  public:
    LatestTask();
    ~LatestTask();
    LatestTask(const LatestTask&) = delete;
    LatestTask& operator=(const LatestTask&) = delete;

    // `work` runs on a worker thread; `done` or `failed` (with the words
    // for whatever `work` threw, see caughtFailure) then runs on the
    // interface thread.
    template <typename Result>
    void start(Qt::CursorShape cursor, std::function<Result(const StopFlag&)> work,
               std::function<void(Result&)> done, std::function<void(const QString&)> failed) {
        post(
            cursor,
            [work = std::move(work), done = std::move(done),
             failed = std::move(failed)](const StopFlag& stop) -> Delivery {
                auto result = std::make_shared<Result>(work(stop));
                return [done, result] { done(*result); };
            },
            failed);
    }

    // Drops the work in progress, if any: nothing will be delivered.
    void cancel();
    bool awaited() const { return awaited_; }

  private:
    using Delivery = std::function<void()>;
    void post(Qt::CursorShape cursor, std::function<Delivery(const StopFlag&)> work,
              std::function<void(const QString&)> failed);
    void deliver(unsigned long generation, const Delivery& delivery);
    void setAwaited(bool awaited, Qt::CursorShape cursor = Qt::BusyCursor);

    QObject receiver_;  // lives on the interface thread; deliveries go through it
    QThreadPool pool_;
    std::shared_ptr<StopFlag> stop_;
    unsigned long generation_ = 0;
    bool awaited_ = false;
};

}  // namespace kobaru
