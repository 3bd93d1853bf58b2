// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// Removes the program file of a running process (the uninstaller's own
// temporary copy) at once. Windows cannot delete a running program's file
// and only schedules it for deletion at the next restart; on Linux the file
// can be unlinked while the program runs (the process keeps its copy until
// it ends), so nothing needs to wait for a restart. The file goes only while
// `path` still names the running program: another uninstaller may have put
// its own copy, which it is about to start, under the same name.
bool removeRunningProgram(const QString& path);

}  // namespace platform
