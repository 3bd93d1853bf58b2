// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// Makes sure the folders of `relativePath` ("2024/春") exist inside `base`:
// each missing one is created, outermost first, with the process's default
// permissions. An existing one may be a symbolic link to a folder. False when
// one of them cannot be created (something else stands in its place, or
// `base` does not allow it); the folders made before stay.
bool makeSubFolders(const QString& base, const QString& relativePath);

}  // namespace platform
