// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_error.h"
#include "store/registry_key.h"
#include "store/registry_key_values.h"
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
// first, so writers in two programs at once lose nothing of each other; a
// program ended at any moment leaves the file as it was or with the whole
// change. A reader reads the file in one go and so sees one whole version.
//
// A file that cannot be understood is never overwritten: it is renamed to
// "<file>.unreadable-<date>-<time>" and the root starts empty. That happens
// once, and the program learns of it through takeNotices(); the files set
// aside stay listed by setAsideFiles(), so a program that did not move one
// itself can still tell its user. A store file that is no plain file (a
// folder, a named pipe) is refused, never waited on nor moved.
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
    // An empty `folder` is a store without a place: every operation fails
    // (RegistryFailure::NoFolder).
    explicit Registry(const QString& folder);

    // Empty when there is no place for the store: neither KOBARU_REGISTRY_DIR,
    // an absolute XDG_CONFIG_HOME nor HOME is set (the settings would
    // otherwise land in a folder the user never chose, "/" for one).
    static QString defaultFolder();
    const QString& folder() const;
    QString filePath(RegistryRoot root) const;

    // The key at `path` below `root` (the empty path is the root itself), or
    // nothing when it does not exist (ExistingOnly), cannot be created, the
    // path holds a control character, or the store cannot be read.
    std::optional<RegistryKey> openKey(RegistryRoot root, const QString& path,
                                       OpenMode mode = OpenMode::ExistingOnly);

    // One reading of the key's values, or nothing when the key does not
    // exist. Throws RegistryError when the store cannot be read or the path
    // cannot name a key.
    std::optional<RegistryKeyValues> readKey(RegistryRoot root, const QString& path);

    // The names of the key's sub-keys in name order (ignoring case), from one
    // reading; nothing when the key does not exist. Throws as readKey.
    std::optional<QStringList> readSubKeyNames(RegistryRoot root, const QString& path);

    enum class ValuesRule {
        Merge,       // the key's other values stay
        ReplaceAll,  // the key holds exactly `values` afterwards (its sub-keys stay)
    };

    // Stores `values` in the key at `path`, creating it and the keys above it
    // when missing, in one replacement of the store's file: another program
    // sees all of them or none, and a program ended at any moment leaves the
    // key as it was or with every value. Throws RegistryError (the store is
    // then unchanged).
    void writeKey(RegistryRoot root, const QString& path, const std::vector<RegistryValue>& values,
                  ValuesRule rule = ValuesRule::Merge);

    // Deletes a key with its values. As on Windows NT, a key that still has
    // sub-keys is not deleted (delete them first, deepest first). False when
    // the key is missing, has sub-keys, is a root, or the store could not be
    // written.
    // `failure` (if given) receives why the store could not be read or
    // written, when that is the reason.
    bool deleteKey(RegistryRoot root, const QString& path,
                   std::optional<RegistryError>* failure = nullptr);
    // Deletes a key only when it holds neither values nor sub-keys; false
    // otherwise, and when it is missing or the store could not be written.
    bool deleteEmptyKey(RegistryRoot root, const QString& path);

    // What the user is to be told, each notice once: collected since the
    // last call, by this Registry and the keys it opened.
    std::vector<RegistryNotice> takeNotices();
    // Every store file of this folder that was moved aside and is still
    // there, by whichever program moved it, oldest first.
    std::vector<RegistryNotice> setAsideFiles() const;

  private:
    enum class DeleteRule { KeepSubKeys, KeepValuesAndSubKeys };
    bool deleteKeyIf(RegistryRoot root, const QString& path, DeleteRule rule,
                     std::optional<RegistryError>* failure);

    std::shared_ptr<RegistryStore> store_;
};

}  // namespace platform
