// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sub_folders.h"

#include "files/file_status.h"
#include "files/native_path.h"

#include <sys/stat.h>
#include <cerrno>

namespace platform {

// Creates one folder per component, from the left. Trying mkdir first and accepting EEXIST for a
// folder means one made meanwhile by another process does no harm.
bool makeSubFolders(const QString& base, const QString& relativePath) {
    QString folder = base;
    for (const QString& name : relativePath.split(u'/', Qt::SkipEmptyParts)) {
        folder += u'/' + name;
        if (::mkdir(nativePath(folder).constData(), 0777) != 0 &&
            (errno != EEXIST || !isFolder(folder))) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
