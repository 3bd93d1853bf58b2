// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/message_boxes.h"

#include <QString>

#include <sys/types.h>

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

enum class DataFileResult { Written, NameTaken, Failed };

// Writes `body` as a new file readable only by the user. A file of that
// name is never replaced (NameTaken): it may be the data file of another
// uninstaller that runs at the same time. Failed when the file cannot be
// created or written whole.
DataFileResult writeDataFile(const QString& path, const QByteArray& body);

// Writes `body` as a new file with the permission bits `mode`, as
// writeDataFile does; nothing has the file open any more once it returns.
DataFileResult writeNewFile(const QString& path, const QByteArray& body, mode_t mode);

// Copies the program `image` to `copy`, executable for the user only.
// Another uninstaller of the same private folder puts its copy under the
// same name, and may be starting it at this very moment: the copy is written
// whole under a name of this process's own, closed and made executable, and
// only then renamed to `copy`. So whichever copy a start finds is complete,
// can run, and is open for writing nowhere (a program file open for writing
// cannot be started).
bool copyProgram(const QString& image, const QString& copy);

// The first stage, run from the installed program file: extracts the
// uninstall data into the private temporary folder, copies the program
// there as "qbuninst.bin", starts that copy as the second stage and waits
// until it signals (or ends without signalling). Returns 0.
int RunFirstStage(const FirstStageContext& context);

}  // namespace qbuninst
