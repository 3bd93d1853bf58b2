// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry.h"

#include "store/registry_store.h"

#include <QDir>

namespace platform {

// Opens and deletes keys in the trees, one per root, that a store loads and updates. Each
// operation splits the path, looks at a loaded tree and calls the store's update only when there
// is something to change; the callback then checks again, since the tree may differ by then.
// Opened keys share ownership of the store, so they stay usable after the Registry is gone.
Registry::Registry() : Registry(defaultFolder()) {}

// The folder is made absolute once, so a later change of the working directory does not move the
// store.
Registry::Registry(const QString& folder)
    : store_(std::make_shared<RegistryStore>(QDir::cleanPath(QDir(folder).absolutePath()))) {}

QString Registry::defaultFolder() {
    const QString chosen = qEnvironmentVariable(kRegistryFolderVariable);
    if (!chosen.isEmpty()) {
        return chosen;
    }
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path counts as unset, as the XDG rules demand.
    if (config.isEmpty() || QDir::isRelativePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/kobaru/registry");
}

const QString& Registry::folder() const {
    return store_->folder();
}

QString Registry::filePath(RegistryRoot root) const {
    return store_->filePath(root);
}

std::optional<RegistryKey> Registry::openKey(RegistryRoot root, const QString& path,
                                             OpenMode mode) {
    const std::optional<QStringList> names = splitRegistryPath(path);
    if (!names) {
        return std::nullopt;
    }
    const std::optional<RegistryNode> tree = store_->load(root);
    if (!tree) {
        return std::nullopt;
    }
    if (tree->find(*names) == nullptr) {
        if (mode == OpenMode::ExistingOnly) {
            return std::nullopt;
        }
        const bool created = store_->update(root, [&](RegistryNode& current) {
            if (current.find(*names) != nullptr) {
                return false;  // another process made it meanwhile
            }
            current.findOrCreate(*names);
            return true;
        }) == RegistryStore::Update::Done;
        if (!created) {
            return std::nullopt;
        }
    }
    return RegistryKey(store_, root, *names);
}

bool Registry::deleteKey(RegistryRoot root, const QString& path) {
    return deleteKeyIf(root, path, DeleteRule::KeepSubKeys);
}

bool Registry::deleteEmptyKey(RegistryRoot root, const QString& path) {
    return deleteKeyIf(root, path, DeleteRule::KeepValuesAndSubKeys);
}

bool Registry::deleteKeyIf(RegistryRoot root, const QString& path, DeleteRule rule) {
    const std::optional<QStringList> names = splitRegistryPath(path);
    // The empty path is the root, which has no parent to be removed from.
    if (!names || names->isEmpty()) {
        return false;
    }
    // A missing key is answered without taking the file's lock, which would
    // make the store's folder and file.
    const std::optional<RegistryNode> tree = store_->load(root);
    if (!tree || tree->find(*names) == nullptr) {
        return false;
    }
    bool deleted = false;
    const bool written = store_->update(root, [&](RegistryNode& current) {
        // Removal goes through the parent: "A\B" looks up "A" and removes "B" from it, while for
        // "A" the empty list finds the root.
        RegistryNode* parent = current.find(names->mid(0, names->size() - 1));
        const RegistryNode* key = parent != nullptr ? parent->subKey(names->last()) : nullptr;
        // Checked on the current tree, because another process may have added a sub-key or value
        // since the load above.
        if (key == nullptr || !key->subKeys().empty() ||
            (rule == DeleteRule::KeepValuesAndSubKeys && !key->values().empty())) {
            return false;
        }
        deleted = parent->removeSubKey(names->last());
        return deleted;
    }) == RegistryStore::Update::Done;
    // `deleted` alone says only that the key left the tree in memory; `written` adds that the
    // store took the change.
    return written && deleted;
}

std::vector<RegistryNotice> Registry::takeNotices() {
    return store_->takeNotices();
}

}  // namespace platform
