// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry.h"
#include "uninstaller/registry_access.h"

namespace qbuninst {

// RegistryAccess over the registry store.
class StoreRegistryAccess : public RegistryAccess {
  public:
    StoreRegistryAccess() = default;
    // Explicit, so that a plain QString does not turn into a registry access unnoticed.
    explicit StoreRegistryAccess(const QString& folder) : registry_(folder) {}

    bool keyExists(platform::RegistryRoot root, const QString& path) override;
    bool createKey(platform::RegistryRoot root, const QString& path) override;
    std::optional<QString> readString(platform::RegistryRoot root, const QString& path,
                                      const QString& name) override;
    std::optional<QString> subKeyName(platform::RegistryRoot root, const QString& path,
                                      int index) override;
    bool deleteKey(platform::RegistryRoot root, const QString& path) override;
    bool deleteEmptyKey(platform::RegistryRoot root, const QString& path) override;

    // Gives access to the same object the overrides work on; the reference is valid only while
    // this object lives.
    platform::Registry& registry() { return registry_; }

  private:
    // Held by value and shared by all the overrides, so a key made by createKey is looked up
    // through the same Registry afterwards.
    platform::Registry registry_;
};

}  // namespace qbuninst
