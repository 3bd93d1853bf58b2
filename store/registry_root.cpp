// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry_root.h"

namespace platform {

// Converts between a root and its full key name. The switch is the single table: the reverse
// look-up tries each root's name against the text, so a changed spelling alters both directions
// and the store's file names.
QString registryRootName(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::CurrentUser:
            return QStringLiteral("HKEY_CURRENT_USER");
        case RegistryRoot::LocalMachine:
            return QStringLiteral("HKEY_LOCAL_MACHINE");
        case RegistryRoot::ClassesRoot:
            return QStringLiteral("HKEY_CLASSES_ROOT");
        case RegistryRoot::Users:
            return QStringLiteral("HKEY_USERS");
    }
    return {};
}

std::optional<RegistryRoot> registryRootFromName(QStringView name) {
    for (const RegistryRoot root : kRegistryRoots) {
        if (name.compare(registryRootName(root), Qt::CaseInsensitive) == 0) {
            return root;
        }
    }
    // Short forms such as "HKCU" match no root and end here.
    return std::nullopt;
}

}  // namespace platform
