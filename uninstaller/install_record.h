// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry.h"

#include <QByteArray>
#include <QString>

// The install side of the uninstall data: what one installation records in
// its qbuninst, so that uninstalling leaves nothing the installation made.
namespace qbuninst {

// The uninstall data `current` (a plain profile text) joined with the data
// an earlier installation in the same place recorded (`earlier`; empty when
// there was none): a reinstallation finds the folders and keys the first
// one made already there, yet they still belong to the installation.
//
// Every list keeps its own entries first, then the earlier entries it
// lacks; an earlier file only while it still exists (a file the new version
// no longer installs was left behind by the earlier one). Folders ("Files"
// entries ending in "/") and the keys to remove when empty are then put
// deepest first, so that each is empty when its turn comes. "Options" and
// "CommonGroup" come from `current`.
QByteArray mergeUninstallData(const QByteArray& current, const QByteArray& earlier = {});

// Adds to the uninstall data file `dataFile` what the registry store lacks
// for the key `path` below `root`: the keys above it (to the root's
// "RegistryIfEmpty" list) and the store's folder with the folders above it
// (to "Files", as folders). Called before the key is made, it records
// exactly what making it creates. False when the file cannot be written.
bool recordNewRegistryKeys(const QString& dataFile, platform::Registry& registry,
                           platform::RegistryRoot root, const QString& path);

}  // namespace qbuninst
