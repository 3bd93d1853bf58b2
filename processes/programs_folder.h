// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// The folder that holds the menu's program groups and entries (the Start
// menu's Programs folder elsewhere): for the current user
// $XDG_DATA_HOME/applications (default ~/.local/share/applications); for all
// users the applications folder of the first folder in $XDG_DATA_DIRS
// (default /usr/local/share/applications). Empty when no home is known.
// Returned without a trailing delimiter.
QString programsFolder(bool allUsers);

// The name of the folder whose entries start with the desktop session
// ($XDG_CONFIG_HOME/autostart), the counterpart of the Startup group.
QString autostartFolderName();

}  // namespace platform
