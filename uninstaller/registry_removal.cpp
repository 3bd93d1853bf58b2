// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/registry_removal.h"

namespace qbuninst {

// Deletes registry trees depth first through RegistryAccess. DeleteRegistryEntry picks the
// starting key and DeleteRegistryTree recurses from it, extending the path with joinKeyPath, which
// adds no backslash after an empty parent path.
QString joinKeyPath(const QString& path, const QString& name) {
    return path.isEmpty() ? name : path + u'\\' + name;
}

bool DeleteRegistryTree(RegistryAccess& registry, platform::RegistryRoot root,
                        const QString& parentPath, const QString& name) {
    // An empty name would stand for the parent itself.
    const QString path = joinKeyPath(parentPath, name);
    if (name.isEmpty() || !registry.keyExists(root, path)) {
        return false;
    }
    // Index 0 each time, because the next sub-key moves up once the first is deleted. After a
    // break a sub-key remains, so deleteKey returns false and the callers above stop too.
    while (const std::optional<QString> child = registry.subKeyName(root, path, 0)) {
        if (!DeleteRegistryTree(registry, root, path, *child)) {
            break;
        }
    }
    return registry.deleteKey(root, path);
}

bool DeleteRegistryEntry(RegistryAccess& registry, platform::RegistryRoot root, const QString& path,
                         const std::optional<QString>& child) {
    if (!child) {
        // An empty path is refused as an empty name, so a root itself is not deleted.
        return DeleteRegistryTree(registry, root, QString(), path);
    }
    if (!registry.keyExists(root, path)) {
        return false;
    }
    return DeleteRegistryTree(registry, root, path, *child);
}

}  // namespace qbuninst
