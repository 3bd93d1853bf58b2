// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/removal_phases.h"

#include "files/path_rules.h"
#include "uninstaller/file_removal.h"
#include "uninstaller/group_removal.h"
#include "uninstaller/registry_removal.h"
#include "uninstaller/texts.h"

#include <array>

namespace qbuninst {
namespace {

// Works through the lists of the uninstall data, one function for each kind of item: files, menu
// groups, registry trees and keys to delete only when empty. The first three report to the
// LogSink, and a failed item does not stop the ones after it. Both registry functions walk
// kRegistryLists, whose order is therefore the order of deletion.
struct RegistryList {
    platform::RegistryRoot root;
    const char* label;
};

constexpr std::array<RegistryList, 4> kRegistryLists = {{
    {platform::RegistryRoot::CurrentUser, "レジストリ HKEY_CURRENT_USER \\"},
    {platform::RegistryRoot::ClassesRoot, "レジストリ HKEY_CLASSES_ROOT \\"},
    {platform::RegistryRoot::LocalMachine, "レジストリ HKEY_LOCAL_MACHINE \\"},
    {platform::RegistryRoot::Users, "レジストリ HKEY_USERS \\"},
}};

}  // namespace

QStringList removeInstalledFiles(const UninstallData& data, LogSink& log) {
    QStringList folders;
    for (const QString& entry : data.list(sections::kFiles)) {
        // Folders are only collected here, because the caller removes them after the first stage's
        // program file, when they may have become empty.
        if (entry.endsWith(platform::kPathDelimiter)) {
            folders.append(entry);
            continue;
        }
        const bool deleted = DeleteInstalledFile(entry, log);
        log.AppendLogLine(texts::kFilePrefix, entry, texts::resultWord(deleted));
    }
    return folders;
}

void removeMenuGroups(const UninstallData& data, RegistryAccess& registry, LogSink& log) {
    const bool common = data.commonGroup();
    for (const QString& group : data.list(sections::kGroup)) {
        // Unlike files and registry keys, a group that was not removed leaves no line.
        if (RemoveGroupFolder(common, group, registry)) {
            log.AppendLogLine(texts::kMenuPrefix, group, texts::kDeleted);
        }
    }
}

void removeRegistryKeys(const UninstallData& data, RegistryAccess& registry, LogSink& log) {
    for (const RegistryList& list : kRegistryLists) {
        for (const QString& path : data.list(sections::registryTreesSection(list.root))) {
            // Without a child argument the key at path goes together with its tree.
            const bool deleted = DeleteRegistryEntry(registry, list.root, path);
            log.AppendLogLine(QString::fromUtf8(list.label), path, texts::resultWord(deleted));
        }
    }
}

void removeEmptiedKeys(const UninstallData& data, RegistryAccess& registry) {
    for (const RegistryList& list : kRegistryLists) {
        for (const QString& path : data.list(sections::registryIfEmptySection(list.root))) {
            // The result is dropped, since a key still in use may stay. For both A\B and A to go,
            // A\B must be listed first: until it is deleted, A has a sub-key.
            registry.deleteEmptyKey(list.root, path);
        }
    }
}

}  // namespace qbuninst
