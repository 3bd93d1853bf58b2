// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_key.h"
#include "store/registry_notice.h"
#include "store/registry_root.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class RegistryStore;

// The environment variable that names the store's folder (tests point it at
// a temporary folder).
inline constexpr char kRegistryFolderVariable[] = "KOBARU_REGISTRY_DIR";

// Our stand-in for the Windows registry, for the tool's settings and the
// uninstaller's keys. Four roots, each a tree of keys that hold typed values
// (strings and 32-bit numbers); key and value names ignore letter case and
// keep their spelling; key paths are names joined with "\"
// ("Software\Tessaline\Kobaru").
//
// Storage: one REGEDIT4 ".reg" text file per root (none for an empty root)
// in a per-user folder, by
// default $XDG_CONFIG_HOME/kobaru/registry (~/.config/kobaru/registry), or
// the folder KOBARU_REGISTRY_DIR names. Every change replaces its file
// atomically under a lock shared with other processes, re-reading the file
// first, so writers in two programs at once lose nothing of each other.
//
// A file that cannot be understood is never overwritten: it is renamed to
// "<file>.unreadable-<date>-<time>" and the root starts empty. That happens
// once, and the program learns of it through takeNotices(): the tool shows
// each notice's text to the user after start-up.
//
// One Registry (and the keys it opened) is used from one thread.
class Registry {
  public:
    enum class OpenMode {
        ExistingOnly,
        CreateIfMissing,  // creates the key and the keys above it
    };

    // The store in the folder that KOBARU_REGISTRY_DIR names, or the default.
    Registry();
    explicit Registry(const QString& folder);

    static QString defaultFolder();
    const QString& folder() const;
    QString filePath(RegistryRoot root) const;

    // The key at `path` below `root` (the empty path is the root itself), or
    // nothing when it does not exist (ExistingOnly), cannot be created, the
    // path holds a control character, or the store cannot be read.
    std::optional<RegistryKey> openKey(RegistryRoot root, const QString& path,
                                       OpenMode mode = OpenMode::ExistingOnly);

    // Deletes a key with its values. As on Windows NT, a key that still has
    // sub-keys is not deleted (delete them first, deepest first). False when
    // the key is missing, has sub-keys, is a root, or the store could not be
    // written.
    bool deleteKey(RegistryRoot root, const QString& path);
    // Deletes a key only when it holds neither values nor sub-keys; false
    // otherwise, and when it is missing or the store could not be written.
    bool deleteEmptyKey(RegistryRoot root, const QString& path);

    // What the user is to be told, each notice once: collected since the
    // last call, by this Registry and the keys it opened.
    std::vector<RegistryNotice> takeNotices();

  private:
    enum class DeleteRule { KeepSubKeys, KeepValuesAndSubKeys };
    bool deleteKeyIf(RegistryRoot root, const QString& path, DeleteRule rule);

    std::shared_ptr<RegistryStore> store_;
};

}  // namespace platform
