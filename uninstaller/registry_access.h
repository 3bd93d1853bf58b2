// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_root.h"

#include <QString>

#include <optional>

namespace qbuninst {

// The registry operations the uninstaller needs, by root and key path
// ("SOFTWARE\Microsoft\…"; the empty path is the root itself).
class RegistryAccess {
  public:
    virtual ~RegistryAccess() = default;

    // Whether the key exists and can be opened.
    virtual bool keyExists(platform::RegistryRoot root, const QString& path) = 0;
    // Opens the key, creating it (and the keys above it) when missing.
    virtual bool createKey(platform::RegistryRoot root, const QString& path) = 0;
    // The string value, or nothing when the key or value is missing or is
    // not a string.
    virtual std::optional<QString> readString(platform::RegistryRoot root, const QString& path,
                                              const QString& name) = 0;
    // The name of the sub-key at `index`, or nothing past the last one.
    virtual std::optional<QString> subKeyName(platform::RegistryRoot root, const QString& path,
                                              int index) = 0;
    // Deletes a key that has no sub-keys; false otherwise.
    virtual bool deleteKey(platform::RegistryRoot root, const QString& path) = 0;
    // Deletes a key that has neither values nor sub-keys; false otherwise.
    virtual bool deleteEmptyKey(platform::RegistryRoot root, const QString& path) = 0;
};

// Joins a key path and a sub-key name with "\".
QString joinKeyPath(const QString& path, const QString& name);

}  // namespace qbuninst
