// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_notice.h"
#include "store/registry_root.h"
#include "store/registry_tree.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// The folder of ".reg" files behind a Registry, one file per root. Every
// read loads the file afresh, so what another process wrote is seen at once;
// every update runs under the file's lock on a fresh copy and replaces the
// file atomically, so concurrent writers of other keys lose nothing.
class RegistryStore {
  public:
    explicit RegistryStore(QString folder) : folder_(std::move(folder)) {}

    const QString& folder() const { return folder_; }
    QString filePath(RegistryRoot root) const;

    // The keys of a root as stored now (an empty tree when there is no file).
    // A file that is not a registry file is moved aside first and a notice
    // kept. Nothing when the file exists but cannot be read.
    std::optional<RegistryNode> load(RegistryRoot root);

    enum class Update {
        Done,    // written, or nothing to write
        Failed,  // the file could not be read or written
        Busy,    // another process held the file's lock for the whole wait
    };

    // Loads the root under its lock, lets `change` edit the keys, and writes
    // them back when `change` answers true. A root left without keys and
    // values is stored as no file. Unless Done, the stored file is as it was.
    Update update(RegistryRoot root, const std::function<bool(RegistryNode&)>& change);

    std::vector<RegistryNotice> takeNotices() { return std::exchange(notices_, {}); }

  private:
    enum class ReadState { Read, Missing, Unreadable, Failed };
    ReadState read(RegistryRoot root, RegistryNode& tree) const;
    bool moveAside(RegistryRoot root);
    bool ensureFolder() const;

    QString folder_;
    std::vector<RegistryNotice> notices_;
};

}  // namespace platform
