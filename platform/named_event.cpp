#include "platform/named_event.h"

#include "platform/private_temp_folder.h"

#include <QFile>

#include <fcntl.h>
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

// Whether the open file is still the one the path names (its last holder
// may have removed it while we waited for the lock).
bool namesFile(int fd, const QByteArray& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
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

QString NamedEvent::holdersFile(const QString& name) {
    const QString folder = privateTempFolder();
    if (folder.isEmpty()) {
        return {};
    }
    return folder + u'/' + QString::fromUtf8(systemName(name).mid(1)) + QStringLiteral(".holders");
}

bool NamedEvent::create(const QString& name) {
    return acquire(name, Mode::Create);
}

bool NamedEvent::open(const QString& name) {
    return acquire(name, Mode::Open);
}

// Every holder keeps a shared lock on the holders file. Whoever finds its
// shared lock the only one (the exclusive upgrade succeeds) knows that no
// other process holds the event: a semaphore of that name is then a leftover
// and is removed. Making the event and removing it both happen under the
// exclusive lock, so a creator never joins a semaphore that is being removed.
bool NamedEvent::acquire(const QString& name, Mode mode) {
    close();
    const QString path = holdersFile(name);
    if (path.isEmpty()) {
        return false;
    }
    const QByteArray file = QFile::encodeName(path);
    const QByteArray system = systemName(name);
    const int flags =
        O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | (mode == Mode::Create ? O_CREAT : 0);
    for (;;) {
        UniqueFd fd(::open(file.constData(), flags, 0600));
        // Waits only while another process makes or removes the event.
        if (!fd.isValid() || !setLock(fd.get(), F_RDLCK, true)) {
            return false;
        }
        if (!namesFile(fd.get(), file)) {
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
                ::unlink(file.constData());
                return false;
            }
            setLock(fd.get(), F_RDLCK, false);
        } else {
            semaphore = ::sem_open(system.constData(), mode == Mode::Create ? O_CREAT : 0, 0600, 0);
        }
        semaphore_ = semaphore == SEM_FAILED ? nullptr : semaphore;
        holder_ = std::move(fd);
        systemName_ = system;
        holdersPath_ = path;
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
    const QByteArray file = QFile::encodeName(holdersPath_);
    UniqueFd fd(::open(file.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
    if (fd.isValid() && setLock(fd.get(), F_WRLCK, false) && namesFile(fd.get(), file)) {
        ::sem_unlink(systemName_.constData());
        ::unlink(file.constData());
    }
    systemName_.clear();
    holdersPath_.clear();
}

}  // namespace platform
