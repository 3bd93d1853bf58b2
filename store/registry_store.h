// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_notice.h"
#include "store/registry_root.h"
#include "store/registry_tree.h"

#include <QString>

#include <functional>
#include <vector>

namespace platform {

// The folder of ".reg" files behind a Registry, one file per root. Every
// read loads the file afresh in one go, so what another process wrote is
// seen at once and a reader always sees one whole version of the file (a
// writer replaces it by renaming, never in place); every update runs under
// the file's lock on a fresh copy and replaces the file atomically, so
// concurrent writers of other keys lose nothing.
//
// Failures throw RegistryError with the file concerned and the system's
// reason. A store file that is not a plain file (a folder, a named pipe, a
// device) is refused without waiting on it and left where it is.
class RegistryStore {
  public:
    // An empty `folder` is a store without a place (no home folder): every
    // read and update fails with RegistryFailure::NoFolder.
    explicit RegistryStore(QString folder) : folder_(std::move(folder)) {}

    const QString& folder() const { return folder_; }
    QString filePath(RegistryRoot root) const;

    // The keys of a root as stored now (an empty tree when there is no file).
    // A file that is not a registry file is moved aside first and a notice
    // kept.
    RegistryNode load(RegistryRoot root);

    // Loads the root under its lock, lets `change` edit the keys, and writes
    // them back in one replacement when `change` answers true. A root left
    // without keys and values is stored as no file. When it throws, the
    // stored file is as it was.
    void update(RegistryRoot root, const std::function<bool(RegistryNode&)>& change);

    std::vector<RegistryNotice> takeNotices() { return std::exchange(notices_, {}); }

    // Every file of this folder that a store moved aside, oldest first.
    std::vector<RegistryNotice> setAsideFiles() const;

  private:
    enum class ReadState { Read, Missing, Unreadable };
    ReadState read(RegistryRoot root, RegistryNode& tree) const;
    bool moveAside(RegistryRoot root);
    void ensureFolder() const;
    void requireFolder() const;

    QString folder_;
    std::vector<RegistryNotice> notices_;
};

}  // namespace platform
