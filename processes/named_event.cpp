// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/named_event.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>

namespace platform {

namespace {

// Takes, changes or waits for an open-file-description lock on the whole
// file. Such a lock belongs to the descriptor, and changing its kind is one
// step: a shared lock turned exclusive (or back) is never let go between.
bool setLock(int fd, short type, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// The holders' lock object, owned by this user and closed to others: an
// object someone else put under our name is never used.
UniqueFd openHolders(const QByteArray& name, bool create) {
    // shm_open opens without following links and closes on exec.
    UniqueFd fd(::shm_open(name.constData(), O_RDWR | (create ? O_CREAT : 0), 0600));
    struct stat info {};
    if (fd.isValid() && (::fstat(fd.get(), &info) != 0 || info.st_uid != ::geteuid() ||
                         (info.st_mode & 077) != 0)) {
        fd.reset();
    }
    return fd;
}

// Whether the open object is still the one the name stands for (its last
// holder may have removed it while we waited for the lock).
bool stillNamed(int fd, const QByteArray& name) {
    const UniqueFd named(::shm_open(name.constData(), O_RDONLY, 0));
    struct stat held {};
    struct stat current {};
    return named.isValid() && ::fstat(fd, &held) == 0 && ::fstat(named.get(), &current) == 0 &&
           held.st_dev == current.st_dev && held.st_ino == current.st_ino;
}

}  // namespace

NamedEvent::~NamedEvent() {
    close();
}

QByteArray NamedEvent::systemName(const QString& name) {
    // Semaphore names are one path component: no further "/" allowed.
    QByteArray text = name.toUtf8();
    text.replace('/', '_');
    return '/' + text + '.' + QByteArray::number(::geteuid());
}

QByteArray NamedEvent::holdersName(const QString& name) {
    return systemName(name) + ".holders";
}

bool NamedEvent::create(const QString& name) {
    return acquire(name, Mode::Create);
}

bool NamedEvent::open(const QString& name) {
    return acquire(name, Mode::Open);
}

// Every holder keeps a shared lock on the holders' object. Whoever finds
// its shared lock the only one (the exclusive upgrade succeeds) knows that
// no other process holds the event: a semaphore of that name is then a
// leftover and is removed. Making the event and removing it both happen
// under the exclusive lock, so a creator never joins a semaphore that is
// being removed.
bool NamedEvent::acquire(const QString& name, Mode mode) {
    close();
    const QByteArray holders = holdersName(name);
    const QByteArray system = systemName(name);
    for (;;) {
        UniqueFd fd = openHolders(holders, mode == Mode::Create);
        // Waits only while another process makes or removes the event.
        if (!fd.isValid() || !setLock(fd.get(), F_RDLCK, true)) {
            return false;
        }
        if (!stillNamed(fd.get(), holders)) {
            if (mode == Mode::Open) {
                return false;  // its last holder removed it
            }
            continue;
        }
        sem_t* semaphore = SEM_FAILED;
        if (setLock(fd.get(), F_WRLCK, false)) {
            ::sem_unlink(system.constData());
            if (mode == Mode::Create) {
                // O_EXCL: a semaphore someone else put under our name, which
                // could not be removed, is never used.
                semaphore = ::sem_open(system.constData(), O_CREAT | O_EXCL, 0600, 0);
            }
            if (semaphore == SEM_FAILED) {
                ::shm_unlink(holders.constData());
                return false;
            }
            setLock(fd.get(), F_RDLCK, false);
        } else {
            semaphore = ::sem_open(system.constData(), mode == Mode::Create ? O_CREAT : 0, 0600, 0);
        }
        semaphore_ = semaphore == SEM_FAILED ? nullptr : semaphore;
        holder_ = std::move(fd);
        systemName_ = system;
        if (semaphore_ == nullptr) {
            close();
            return false;
        }
        return true;
    }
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
    if (!holder_.isValid()) {
        return;
    }
    holder_.reset();
    // Tried on a fresh descriptor after letting go: of several holders
    // closing at once, the one that tries last finds no other lock.
    const QByteArray holders = systemName_ + ".holders";
    const UniqueFd fd = openHolders(holders, false);
    if (fd.isValid() && setLock(fd.get(), F_WRLCK, false) && stillNamed(fd.get(), holders)) {
        ::sem_unlink(systemName_.constData());
        ::shm_unlink(holders.constData());
    }
    systemName_.clear();
}

}  // namespace platform
