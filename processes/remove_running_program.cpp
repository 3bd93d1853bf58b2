// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/remove_running_program.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool removeRunningProgram(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat running {};
    struct stat named {};
    if (::stat("/proc/self/exe", &running) != 0 || ::lstat(name.constData(), &named) != 0 ||
        running.st_dev != named.st_dev || running.st_ino != named.st_ino) {
        return false;
    }
    return ::unlink(name.constData()) == 0;
}

}  // namespace platform
