// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace platform {

// The four top-level keys the programs use. Each one is stored in a file of
// its own, named after the root ("HKEY_CURRENT_USER.reg").
enum class RegistryRoot {
    CurrentUser,
    LocalMachine,
    ClassesRoot,
    Users,
};

inline constexpr std::array<RegistryRoot, 4> kRegistryRoots = {
    RegistryRoot::CurrentUser, RegistryRoot::LocalMachine, RegistryRoot::ClassesRoot,
    RegistryRoot::Users};

// "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT", "HKEY_USERS".
QString registryRootName(RegistryRoot root);

// The root a name stands for, ignoring letter case.
std::optional<RegistryRoot> registryRootFromName(QStringView name);

}  // namespace platform
