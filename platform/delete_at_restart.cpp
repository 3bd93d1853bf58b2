/*
 * Unlinks the path immediately; an empty path or a failed unlink returns false.
 */
#include "platform/delete_at_restart.h"

#include <QFile>

#include <unistd.h>

namespace platform {

bool deleteAtRestart(const QString& path) {
    return !path.isEmpty() && ::unlink(QFile::encodeName(path).constData()) == 0;
}

}  // namespace platform
