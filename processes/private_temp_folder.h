// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// The current user's temporary folder: a folder that only this user can
// enter and change (owned by the user, mode 0700), so that a file written
// there, and above all a program copied there and then started, cannot be
// swapped by another user. It is "kobaru" inside $XDG_RUNTIME_DIR when that
// folder is itself private, else "kobaru-<uid>" inside $TMPDIR (or /tmp).
// The folder is created when missing. An existing one that is a symbolic
// link, belongs to someone else or is open to others is refused, and the
// result is then empty. The path is returned without a trailing delimiter.
QString privateTempFolder();

// Whether `path` is a real folder (not a link) owned by this user that no
// one else may enter or change.
bool isPrivateFolder(const QString& path);

}  // namespace platform
