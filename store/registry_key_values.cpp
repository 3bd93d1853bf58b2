// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry_key_values.h"

#include "store/registry_error.h"

namespace platform {

// Copies one key's values into a node of its own, named after that key and without its sub-keys,
// and answers typed reads from that copy alone. The readers go through valueOf(), which checks for
// a missing name before it compares types, so a value's text or number is used only when its
// stored type matches.
RegistryKeyValues::RegistryKeyValues(const RegistryNode& key) : values_(key.name()) {
    for (const RegistryValue& value : key.values()) {
        values_.setValue(value);
    }
}

bool RegistryKeyValues::valueExists(const QString& name) const {
    return values_.value(name) != nullptr;
}

const RegistryValue& RegistryKeyValues::valueOf(const QString& name,
                                                RegistryValueType expected) const {
    const RegistryValue* value = values_.value(name);
    if (value == nullptr) {
        throw RegistryError(RegistryFailure::MissingValue, name);
    }
    if (value->type != expected) {
        throw RegistryError(RegistryFailure::WrongType, name);
    }
    return *value;
}

QString RegistryKeyValues::readString(const QString& name) const {
    return valueOf(name, RegistryValueType::String).text;
}

// The number is kept unsigned, so a stored 0xFFFFFFFF reads back as -1.
qint32 RegistryKeyValues::readInteger(const QString& name) const {
    return static_cast<qint32>(valueOf(name, RegistryValueType::Number).number);
}

bool RegistryKeyValues::readBool(const QString& name) const {
    return valueOf(name, RegistryValueType::Number).number != 0;
}

}  // namespace platform
