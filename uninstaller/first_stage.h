#pragma once

#include "uninstaller/message_boxes.h"

#include <QString>

#include <functional>

namespace qbuninst {

struct FirstStageContext {
    // Where the running program's bytes are read from (/proc/self/exe)
    // and the path recorded as the first stage's program file.
    QString programImage;
    QString ownProgramPath;
    std::function<void(ErrorNumber)> showError;
};

// The temporary data file's path in `folder` for the tick count `tick`:
// "$$$qbuninst" + the count as a signed 32-bit number + ".ini".
QString dataFilePath(const QString& folder, std::uint32_t tick);

// Writes `body` as a new file (replacing an older one) readable only by
// the user; false when it cannot be created or written whole.
bool writeDataFile(const QString& path, const QByteArray& body);

// The first stage, run from the installed program file: extracts the
// uninstall data into the private temporary folder, copies the program
// there as "qbuninst.bin", starts that copy as the second stage and waits
// until it signals (or ends without signalling). Returns 0.
int RunFirstStage(const FirstStageContext& context);

}  // namespace qbuninst
