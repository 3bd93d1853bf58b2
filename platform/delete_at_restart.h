#pragma once

#include <QString>

namespace platform {

// Removes a file that cannot be removed while the system runs, at the next
// restart. On Linux a program file can be unlinked while it runs (the
// running process keeps its copy until it ends), so the file goes at once.
bool deleteAtRestart(const QString& path);

}  // namespace platform
