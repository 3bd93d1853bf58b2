// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <gtest/gtest.h>

namespace kobaru::testing {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

// Runs the program without a controlling terminal (its own session), as from
// a script or a service: nothing can reach the terminal the tests run in.
inline Outcome runBatch(const QStringList& arguments, const QByteArray& input = {},
                        const QProcessEnvironment& environment =
                            QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(QStringLiteral(KOBARU_BATCH_PATH), arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace kobaru::testing
