// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/unique_fd.h"

#include <QByteArray>
#include <QString>

#include <semaphore.h>

namespace platform {

// A named event with automatic reset, shared between processes of the same
// user: a POSIX named semaphore whose name carries the user's id, created
// with mode 0600. Setting an event that is already set leaves it set once;
// a successful wait resets it.
//
// As with a Windows event, the event exists while some process holds it:
// creating it while another process holds it opens that same event, and the
// last holder to close it removes it. The holders are counted by the shared
// locks they keep on a POSIX shared-memory object beside the semaphore (see
// holdersName), in the same namespace, so every process that sees the
// semaphore counts in the same place; a semaphore that no one holds any
// more, left by a run that ended without closing it, is discarded rather
// than used, so its signal cannot release a new waiter.
class NamedEvent {
  public:
    NamedEvent() = default;
    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // Opens the event when another process holds it, else makes a fresh
    // one, not set.
    bool create(const QString& name);
    // Opens an event that another process holds; fails when there is none.
    bool open(const QString& name);
    bool isOpen() const { return semaphore_ != nullptr; }

    bool set();
    // Waits at most `milliseconds` (negative: without a limit) until the event
    // is set, and resets it. False when the time ran out or nothing is open.
    bool wait(int milliseconds = -1);
    bool isSet() const;
    // Lets go of the event; the last holder removes it.
    void close();

    // The system name of the event for `name` and the current user.
    static QByteArray systemName(const QString& name);
    // The shared-memory object whose shared locks count the holders of the
    // event `name`: the system name with ".holders" appended.
    static QByteArray holdersName(const QString& name);

  private:
    enum class Mode { Create, Open };
    bool acquire(const QString& name, Mode mode);

    sem_t* semaphore_ = nullptr;
    UniqueFd holder_;  // holds a shared lock on the holders' object
    QByteArray systemName_;
};

}  // namespace platform
