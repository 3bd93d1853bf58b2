// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_tree.h"

#include <QString>

namespace platform {

// The values of one key as one reading of the store found them. A reader
// that takes them once sees one whole version of the key, never some values
// of one write and some of another.
class RegistryKeyValues {
  public:
    RegistryKeyValues() = default;
    // The values of `key` (its sub-keys are not kept).
    explicit RegistryKeyValues(const RegistryNode& key);

    bool isEmpty() const { return values_.values().empty(); }
    // Whether a value of that name (of any type) is there.
    bool valueExists(const QString& name) const;

    // The value of that name. Throws RegistryError when it is missing or
    // stored with another type (a number where a string is expected or the
    // reverse).
    QString readString(const QString& name) const;
    qint32 readInteger(const QString& name) const;
    bool readBool(const QString& name) const;  // a number; any non-zero is true

  private:
    const RegistryValue& valueOf(const QString& name, RegistryValueType expected) const;

    RegistryNode values_;
};

}  // namespace platform
