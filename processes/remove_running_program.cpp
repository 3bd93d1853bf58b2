// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/remove_running_program.h"

#include <QFile>

#include <unistd.h>

namespace platform {

// Unlinks the file by its path; an empty path or a failed unlink gives false.
bool removeRunningProgram(const QString& path) {
    return !path.isEmpty() && ::unlink(QFile::encodeName(path).constData()) == 0;
}

}  // namespace platform
