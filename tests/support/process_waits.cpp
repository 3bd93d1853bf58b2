// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_waits.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace kobaru::testing {

// Blocks the calling thread while it waits for conditions or child processes. The condition is
// tested before the deadline, so it runs at least once even with a timeout of 0.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

QString outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(kProcessTimeoutMs);
    // Standard output alone is read, as UTF-8.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace kobaru::testing
