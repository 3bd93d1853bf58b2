#pragma once

#include <QString>

#include <semaphore.h>

namespace platform {

// A named event with automatic reset, shared between processes of the same
// user: a POSIX named semaphore whose name carries the user's id, created
// with mode 0600. Setting an event that is already set leaves it set once;
// a successful wait resets it.
class NamedEvent {
  public:
    NamedEvent() = default;
    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // Makes a fresh event, not set. An event of that name left behind by an
    // earlier run is discarded first, so an old signal cannot release a new
    // waiter. The creator removes the name again when it closes the event.
    bool create(const QString& name);
    // Opens an existing event to set it; fails when there is none.
    bool open(const QString& name);
    bool isOpen() const { return semaphore_ != nullptr; }

    bool set();
    // Waits at most `milliseconds` (negative: without a limit) until the event
    // is set, and resets it. False when the time ran out or nothing is open.
    bool wait(int milliseconds = -1);
    bool isSet() const;
    void close();

    // The system name of the event for `name` and the current user.
    static QByteArray systemName(const QString& name);

  private:
    sem_t* semaphore_ = nullptr;
    QByteArray ownedName_;
};

}  // namespace platform
