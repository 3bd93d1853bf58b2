// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/registry_access.h"

#include <QString>
#include <QStringList>

namespace qbuninst {

// The names a Startup group goes by: the user's Startup folder as the
// registry records it, the usual Japanese and English spellings, and the
// desktop's autostart folder.
QStringList startupNames(RegistryAccess& registry);

// Removes the menu group folder `group` (relative to the applications
// folder of all users when `common`, else of the current user) when it is
// empty. A Startup group is never removed and counts as done.
bool RemoveGroupFolder(bool common, const QString& group, RegistryAccess& registry);

}  // namespace qbuninst
