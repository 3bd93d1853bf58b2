// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry_key.h"

#include "store/registry_error.h"
#include "store/registry_store.h"

namespace platform {

// path_ is joined from the member, as the parameter has been moved from; it serves as the subject
// of KeyDeleted errors.
RegistryKey::RegistryKey(std::shared_ptr<RegistryStore> store, RegistryRoot root, QStringList names)
    : store_(std::move(store)), root_(root), names_(std::move(names)), path_(names_.join(u'\\')) {}

bool RegistryKey::valueExists(const QString& name) const {
    try {
        // A closed key gives false without an exception; a deleted key or an unreadable store
        // throws in readValues and ends as false too.
        return isOpen() && readValues().valueExists(name);
    } catch (const RegistryError&) {
        return false;
    }
}

// Loads the store on each call, so a key deleted by another program is noticed. Two single reads
// may therefore see different versions of the file; values that belong together should come from
// one call of this method.
RegistryKeyValues RegistryKey::readValues() const {
    if (!isOpen()) {
        throw RegistryError(RegistryFailure::KeyClosed, {});
    }
    const RegistryNode tree = store_->load(root_);
    const RegistryNode* key = tree.find(names_);
    if (key == nullptr) {
        throw RegistryError(RegistryFailure::KeyDeleted, path_);
    }
    return RegistryKeyValues(*key);
}

QString RegistryKey::readString(const QString& name) const {
    return readValues().readString(name);
}

qint32 RegistryKey::readInteger(const QString& name) const {
    return readValues().readInteger(name);
}

bool RegistryKey::readBool(const QString& name) const {
    return readValues().readBool(name);
}

void RegistryKey::writeValue(RegistryValue value) {
    if (!isOpen()) {
        throw RegistryError(RegistryFailure::KeyClosed, {});
    }
    if (!isValidValueName(value.name)) {
        throw RegistryError(RegistryFailure::InvalidName, value.name);
    }
    // Set inside the callback and checked after the update. A key deleted meanwhile is not created
    // again: the tree stays unchanged and the caller gets KeyDeleted.
    bool keyFound = false;
    store_->update(root_, [&](RegistryNode& tree) {
        RegistryNode* key = tree.find(names_);
        keyFound = key != nullptr;
        if (keyFound) {
            key->setValue(std::move(value));
        }
        return keyFound;
    });
    if (!keyFound) {
        throw RegistryError(RegistryFailure::KeyDeleted, path_);
    }
}

void RegistryKey::writeString(const QString& name, const QString& value) {
    RegistryValue v;
    v.name = name;
    v.type = RegistryValueType::String;
    v.text = value;
    writeValue(std::move(v));
}

void RegistryKey::writeInteger(const QString& name, qint32 value) {
    RegistryValue v;
    v.name = name;
    v.type = RegistryValueType::Number;
    // Numbers are stored unsigned, so a negative one keeps its 32 bits: -1 becomes 4294967295.
    v.number = static_cast<std::uint32_t>(value);
    writeValue(std::move(v));
}

void RegistryKey::writeBool(const QString& name, bool value) {
    writeInteger(name, value ? 1 : 0);
}

std::optional<QString> RegistryKey::subKeyName(int index) const {
    // A negative index has to be refused before the casts to size_t below, which would turn it
    // into a huge number.
    if (!isOpen() || index < 0) {
        return std::nullopt;
    }
    try {
        // Each call reads the store again, so an index holds only while the sub-keys stay the
        // same. After sub-key 0 is deleted the former 1 is at 0, and a loop that deletes while
        // counting up would skip it.
        const RegistryNode tree = store_->load(root_);
        const RegistryNode* key = tree.find(names_);
        if (key == nullptr || static_cast<size_t>(index) >= key->subKeys().size()) {
            return std::nullopt;
        }
        return key->subKeys()[static_cast<size_t>(index)].name();
    } catch (const RegistryError&) {
        return std::nullopt;
    }
}

}  // namespace platform
