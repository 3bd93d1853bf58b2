#include "platform/named_event.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>

namespace platform {

NamedEvent::~NamedEvent() {
    close();
}

QByteArray NamedEvent::systemName(const QString& name) {
    // Semaphore names are one path component: no further "/" allowed.
    QByteArray text = name.toUtf8();
    text.replace('/', '_');
    return '/' + text + '.' + QByteArray::number(::geteuid());
}

bool NamedEvent::create(const QString& name) {
    close();
    const QByteArray system = systemName(name);
    ::sem_unlink(system.constData());
    // O_EXCL: a semaphore that someone else slipped in under our name
    // between the unlink and here is never used.
    sem_t* semaphore = ::sem_open(system.constData(), O_CREAT | O_EXCL, 0600, 0);
    if (semaphore == SEM_FAILED) {
        return false;
    }
    semaphore_ = semaphore;
    ownedName_ = system;
    return true;
}

bool NamedEvent::open(const QString& name) {
    close();
    sem_t* semaphore = ::sem_open(systemName(name).constData(), 0);
    if (semaphore == SEM_FAILED) {
        return false;
    }
    semaphore_ = semaphore;
    return true;
}

bool NamedEvent::set() {
    if (!semaphore_) {
        return false;
    }
    // An event is either set or not: never count above one.
    return isSet() || ::sem_post(semaphore_) == 0;
}

bool NamedEvent::isSet() const {
    int value = 0;
    return semaphore_ && ::sem_getvalue(semaphore_, &value) == 0 && value > 0;
}

bool NamedEvent::wait(int milliseconds) {
    if (!semaphore_) {
        return false;
    }
    if (milliseconds < 0) {
        while (::sem_wait(semaphore_) != 0) {
            if (errno != EINTR) {
                return false;
            }
        }
        return true;
    }
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (::sem_clockwait(semaphore_, CLOCK_MONOTONIC, &deadline) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

void NamedEvent::close() {
    if (semaphore_) {
        ::sem_close(semaphore_);
        semaphore_ = nullptr;
    }
    if (!ownedName_.isEmpty()) {
        ::sem_unlink(ownedName_.constData());
        ownedName_.clear();
    }
}

}  // namespace platform
