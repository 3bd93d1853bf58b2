// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry.h"

#include "store/registry_error.h"
#include "store/registry_store.h"

#include <QDir>

namespace platform {
namespace {

// For the callers that report a bad path by throwing. openKey and deleteKeyIf split the path
// themselves, because they answer one with nothing or false.
QStringList keyNames(const QString& path) {
    std::optional<QStringList> names = splitRegistryPath(path);
    if (!names) {
        throw RegistryError(RegistryFailure::InvalidName, path);
    }
    return std::move(*names);
}

}  // namespace

Registry::Registry() : Registry(defaultFolder()) {}

// The folder is made absolute here, so a later change of the working directory does not move the
// store. An empty one is passed on as it is, since QDir would take it for the current directory.
Registry::Registry(const QString& folder)
    : store_(std::make_shared<RegistryStore>(
          folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath()))) {}

QString Registry::defaultFolder() {
    const QString chosen = qEnvironmentVariable(kRegistryFolderVariable);
    if (!chosen.isEmpty()) {
        return chosen;
    }
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset: with "conf" there and HOME=/home/user the result
    // is /home/user/.config/kobaru/registry.
    if (config.isEmpty() || QDir::isRelativePath(config)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty()) {
            return {};
        }
        config = home + QStringLiteral("/.config");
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
    try {
        // Looking first without update means that opening an existing key changes nothing, and
        // that ExistingOnly never creates one.
        if (store_->load(root).find(*names) == nullptr) {
            if (mode == OpenMode::ExistingOnly) {
                return std::nullopt;
            }
            // The tree passed in may be newer than the one loaded above, so the key is looked up
            // again. The callback returns whether it changed the tree.
            store_->update(root, [&](RegistryNode& current) {
                if (current.find(*names) != nullptr) {
                    return false;  // another process made it meanwhile
                }
                current.findOrCreate(*names);
                return true;
            });
        }
    } catch (const RegistryError&) {
        return std::nullopt;
    }
    // The key object gets the names, not a node: the trees used above are gone by now, and it
    // finds its node anew on each use.
    return RegistryKey(store_, root, *names);
}

std::optional<RegistryKeyValues> Registry::readKey(RegistryRoot root, const QString& path) {
    const QStringList names = keyNames(path);
    // The tree needs a name of its own because `key` points into it and must not outlive it.
    const RegistryNode tree = store_->load(root);
    const RegistryNode* key = tree.find(names);
    if (key == nullptr) {
        return std::nullopt;
    }
    return RegistryKeyValues(*key);
}

std::optional<QStringList> Registry::readSubKeyNames(RegistryRoot root, const QString& path) {
    const QStringList names = keyNames(path);
    const RegistryNode tree = store_->load(root);
    const RegistryNode* key = tree.find(names);
    if (key == nullptr) {
        return std::nullopt;
    }
    QStringList subKeys;
    for (const RegistryNode& subKey : key->subKeys()) {
        subKeys.append(subKey.name());
    }
    return subKeys;
}

void Registry::writeKey(RegistryRoot root, const QString& path,
                        const std::vector<RegistryValue>& values, ValuesRule rule) {
    const QStringList names = keyNames(path);
    // Every name is checked before the update starts, so one bad name throws with none of the
    // values stored.
    for (const RegistryValue& value : values) {
        if (!isValidValueName(value.name)) {
            throw RegistryError(RegistryFailure::InvalidName, value.name);
        }
    }
    store_->update(root, [&](RegistryNode& tree) {
        RegistryNode& key = tree.findOrCreate(names);
        // Clearing and setting happen in the same update. If the key holds A and B and only B is
        // written, ReplaceAll leaves B alone, while Merge leaves A and the new B.
        if (rule == ValuesRule::ReplaceAll) {
            key.clearValues();
        }
        for (const RegistryValue& value : values) {
            key.setValue(value);
        }
        return true;
    });
}

bool Registry::deleteKey(RegistryRoot root, const QString& path,
                         std::optional<RegistryError>* failure) {
    return deleteKeyIf(root, path, DeleteRule::KeepSubKeys, failure);
}

// No failure is passed on, so a store error looks the same to the caller as a key that is missing
// or not empty.
bool Registry::deleteEmptyKey(RegistryRoot root, const QString& path) {
    return deleteKeyIf(root, path, DeleteRule::KeepValuesAndSubKeys, nullptr);
}

bool Registry::deleteKeyIf(RegistryRoot root, const QString& path, DeleteRule rule,
                           std::optional<RegistryError>* failure) {
    const std::optional<QStringList> names = splitRegistryPath(path);
    // The empty path is the root, which cannot be deleted. Past this check there is at least one
    // name, which the calls of last() below rely on.
    if (!names || names->isEmpty()) {
        return false;
    }
    try {
        // A missing key is answered without taking the file's lock, which
        // would make the store's folder and file.
        if (store_->load(root).find(*names) == nullptr) {
            return false;
        }
        bool deleted = false;
        store_->update(root, [&](RegistryNode& current) {
            // Removal goes through the parent: for "Software\A\B" it finds "Software\A" and
            // removes "B" from it. For a single name the shortened list is empty, which stands for
            // the root.
            RegistryNode* parent = current.find(names->mid(0, names->size() - 1));
            const RegistryNode* key = parent != nullptr ? parent->subKey(names->last()) : nullptr;
            // These conditions are tested on the tree being updated, not on the one loaded
            // earlier, because another program may have added a sub-key or removed the key in
            // between. Sub-keys prevent deletion under both rules, values only under
            // KeepValuesAndSubKeys.
            if (key == nullptr || !key->subKeys().empty() ||
                (rule == DeleteRule::KeepValuesAndSubKeys && !key->values().empty())) {
                return false;
            }
            deleted = parent->removeSubKey(names->last());
            return deleted;
        });
        return deleted;
    } catch (const RegistryError& error) {
        // Written only when the store failed. A missing key or one with sub-keys returns false and
        // leaves `failure` untouched, so a caller that wants to tell the cases apart passes in an
        // empty optional.
        if (failure != nullptr) {
            *failure = error;
        }
        return false;
    }
}

std::vector<RegistryNotice> Registry::takeNotices() {
    return store_->takeNotices();
}

std::vector<RegistryNotice> Registry::setAsideFiles() const {
    return store_->setAsideFiles();
}

}  // namespace platform
