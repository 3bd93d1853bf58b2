// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_fixtures.h"

#include "reference_decode.h"
#include "test_pictures.h"

#include <QProcess>

namespace kobaru::testing {

// Runs shell commands in a temporary folder and exchanges files with them there, then compares
// decoded pictures pixel by pixel. The commands all go through runForOutput, and the folder with
// its files goes away with the ToolFixtures object.
void ToolFixtures::write(const QString& name, const QByteArray& bytes) const {
    writeFile(path(name), bytes);
}

QByteArray ToolFixtures::read(const QString& name) const {
    return readFile(path(name));
}

void ToolFixtures::run(const QString& command) const {
    runForOutput(command);
}

Picture ToolFixtures::decodeBy(const QString& command) const {
    return pictureOfPnm(runForOutput(command));
}

// Names in `command` may be relative, because sh starts in the folder. A timeout after 60 seconds,
// a crash or a non-zero exit code records a non-fatal test failure, so the caller carries on with
// empty bytes.
QByteArray ToolFixtures::runForOutput(const QString& command) const {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    const bool finished = process.waitForFinished(60'000);
    const QByteArray output = process.readAllStandardOutput();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << command.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return output;
}

::testing::AssertionResult samePixels(const Picture& actual, const Picture& expected) {
    // Sizes are compared first, so that the loops below ask both pictures only for pixels they
    // have.
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    }
    // Rows go from the top and each from the left, which decides the difference reported.
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const Rgb a = actual.colorAt(x, y);
            const Rgb e = expected.colorAt(x, y);
            if (a != e) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int{a.r} << " " << int{a.g}
                       << " " << int{a.b} << ", expected " << int{e.r} << " " << int{e.g} << " "
                       << int{e.b};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kobaru::testing
