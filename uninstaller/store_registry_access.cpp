// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/store_registry_access.h"

#include "store/registry_error.h"

namespace qbuninst {

// Carries out the RegistryAccess operations on registry_. The key lookups and reads open their key
// anew on each call and keep no handle afterwards, so a caller can delete keys between calls.
// Failure to open a key comes back as false or as nothing.
bool StoreRegistryAccess::keyExists(platform::RegistryRoot root, const QString& path) {
    return registry_.openKey(root, path).has_value();
}

bool StoreRegistryAccess::createKey(platform::RegistryRoot root, const QString& path) {
    return registry_.openKey(root, path, platform::Registry::OpenMode::CreateIfMissing).has_value();
}

std::optional<QString> StoreRegistryAccess::readString(platform::RegistryRoot root,
                                                       const QString& path, const QString& name) {
    const auto key = registry_.openKey(root, path);
    if (!key) {
        return std::nullopt;
    }
    // A RegistryError becomes an empty result here, so a caller can supply a default, as the
    // second stage does for the display name.
    try {
        return key->readString(name);
    } catch (const platform::RegistryError&) {
        return std::nullopt;
    }
}

std::optional<QString> StoreRegistryAccess::subKeyName(platform::RegistryRoot root,
                                                       const QString& path, int index) {
    // A missing key gives the same answer as an index past the last sub-key, which ends a caller's
    // loop.
    const auto key = registry_.openKey(root, path);
    if (!key) {
        return std::nullopt;
    }
    return key->subKeyName(index);
}

bool StoreRegistryAccess::deleteKey(platform::RegistryRoot root, const QString& path) {
    return registry_.deleteKey(root, path);
}

bool StoreRegistryAccess::deleteEmptyKey(platform::RegistryRoot root, const QString& path) {
    return registry_.deleteEmptyKey(root, path);
}

}  // namespace qbuninst
