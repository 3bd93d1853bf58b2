// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/scoped_override.h"

#include <QString>

#include <chrono>
#include <functional>

namespace kobaru {

// A notification of the desktop: a title and a body of plain text.
struct DesktopNotice {
    QString title;
    QString body;
};

// Shows `notice` through the desktop's notification service (the
// freedesktop Notify call on the session bus). Never waits for an answer;
// where no session bus or no service is, nothing happens.
void notifyDesktop(const DesktopNotice& notice);

// While alive, notices are handed to its function instead (for tests).
using DesktopNotifierOverride =
    ScopedOverride<struct DesktopNotifierTag, std::function<void(const DesktopNotice& notice)>>;

// A run's end is told on the desktop when the user is not looking at the
// program (none of its windows is active) and the run took long enough to
// have been left alone: more than 10 seconds.
inline constexpr std::chrono::milliseconds kNotifiedRunLength{10000};
bool runEndIsNotified(bool programActive, std::chrono::milliseconds elapsed);

}  // namespace kobaru
