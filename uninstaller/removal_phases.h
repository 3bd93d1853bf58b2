// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/log_sink.h"
#include "uninstaller/registry_access.h"
#include "uninstaller/uninstall_data.h"

#include <QStringList>

namespace qbuninst {

// Phase 1: deletes every "Files" entry that names a file, with a details
// line each; entries that end in the delimiter are folders, collected in
// the returned list for the end of the run.
QStringList removeInstalledFiles(const UninstallData& data, LogSink& log);

// Phase 2: removes the "Group" folders; a line for each one removed.
void removeMenuGroups(const UninstallData& data, RegistryAccess& registry, LogSink& log);

// Phase 3: deletes the keys of the four registry lists, each with its tree.
void removeRegistryKeys(const UninstallData& data, RegistryAccess& registry, LogSink& log);

// At the end of a completed run, once the uninstall entry is gone: deletes
// the keys of the four "RegistryIfEmpty" lists, in list order, each only
// when it holds neither values nor sub-keys. Nothing is shown.
void removeEmptiedKeys(const UninstallData& data, RegistryAccess& registry);

}  // namespace qbuninst
