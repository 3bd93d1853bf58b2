// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace platform {

// Starts `program` (a path, not looked up in PATH) with `arguments` as its
// argv after the program name, in `workingFolder`, with this process's
// environment and none of its open files beyond standard input, output and
// error. Nothing passes through a shell: blanks and quotes in the
// arguments reach the program as they are. Returns the new process's id, or
// -1 when it could not be started (including a program that cannot be run).
pid_t startProcess(const QString& program, const QStringList& arguments,
                   const QString& workingFolder);

}  // namespace platform
