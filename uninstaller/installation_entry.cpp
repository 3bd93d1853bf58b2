// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/installation_entry.h"

#include "store/registry.h"
#include "store/registry_error.h"
#include "uninstaller/registry_removal.h"
#include "uninstaller/second_stage.h"

namespace qbuninst {

// Writes one installation's uninstall entry to the registry store and returns failures as text.
// The key name is checked, the key opened or created below kUninstallRoot, and its values written
// in turn. If one write throws, nothing here takes back those before it.
QString registerInstallation(const InstallationEntry& entry) {
    // A backslash separates keys, so such a name would reach more than one level down.
    if (entry.key.isEmpty() || entry.key.contains(u'\\')) {
        return QStringLiteral("the key must be one name");
    }
    platform::Registry registry;
    auto key = registry.openKey(platform::RegistryRoot::LocalMachine,
                                joinKeyPath(kUninstallRoot, entry.key),
                                platform::Registry::OpenMode::CreateIfMissing);
    if (!key) {
        // The error text here is just the path of the store's file.
        return registry.filePath(platform::RegistryRoot::LocalMachine);
    }
    try {
        key->writeString(QStringLiteral("DisplayName"), entry.displayName);
        key->writeString(QStringLiteral("UninstallString"), entry.uninstallCommand);
        // Without a version the value is left untouched, not written empty.
        if (!entry.version.isEmpty()) {
            key->writeString(QStringLiteral("DisplayVersion"), entry.version);
        }
    } catch (const platform::RegistryError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

}  // namespace qbuninst
