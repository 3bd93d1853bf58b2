// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/registry_access.h"

#include <optional>

namespace qbuninst {

// Deletes the key `name` below `parentPath` with all its sub-keys, deepest
// first. When a sub-key cannot be deleted the walk stops there (it would
// come back as the first sub-key for ever) and the key stays. True when
// the key itself was deleted.
bool DeleteRegistryTree(RegistryAccess& registry, platform::RegistryRoot root,
                        const QString& parentPath, const QString& name);

// Without a child: the tree at `path`. With one: the tree of `child` below
// `path`, which must exist.
bool DeleteRegistryEntry(RegistryAccess& registry, platform::RegistryRoot root, const QString& path,
                         const std::optional<QString>& child = std::nullopt);

}  // namespace qbuninst
