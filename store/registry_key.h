// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_key_values.h"
#include "store/registry_root.h"
#include "store/registry_tree.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

class RegistryStore;

// An open key of the registry store (see Registry). Every call reads or
// writes the store at once; nothing is cached, so values another process
// wrote are seen. Reads and writes that fail throw RegistryError with a text
// for the user. A key deleted while open behaves like a deleted key on
// Windows: its values are gone, reads fail and writes are refused. Each
// call is one reading or one replacement of the store's file: several values
// that belong together are read with readValues() and written with
// Registry::writeKey().
class RegistryKey {
  public:
    RegistryRoot root() const { return root_; }
    // The path below the root, its names joined with "\" as they were given.
    const QString& path() const { return path_; }

    bool isOpen() const { return store_ != nullptr; }
    void close() { store_.reset(); }

    // Whether the key holds a value of that name (of any type). False also
    // when the store cannot be read or the key is closed or gone.
    bool valueExists(const QString& name) const;

    // The value of that name. Throws RegistryError when it is missing or
    // stored with another type (a number where a string is expected or the
    // reverse), or the store cannot be read.
    QString readString(const QString& name) const;
    qint32 readInteger(const QString& name) const;
    bool readBool(const QString& name) const;  // a number; any non-zero is true

    // All of the key's values from one reading of the store, so that values
    // read together belong to one write. Throws RegistryError when the store
    // cannot be read or the key is closed or gone.
    RegistryKeyValues readValues() const;

    // Stores the value, replacing one of the same name whatever its type.
    // Throws RegistryError when it cannot be stored (the store is unchanged).
    void writeString(const QString& name, const QString& value);
    void writeInteger(const QString& name, qint32 value);
    void writeBool(const QString& name, bool value);  // stored as the number 0 or 1

    // The name of the sub-key at `index` (0, 1, … in name order, ignoring
    // case), or nothing past the last one.
    std::optional<QString> subKeyName(int index) const;

  private:
    friend class Registry;
    RegistryKey(std::shared_ptr<RegistryStore> store, RegistryRoot root, QStringList names);

    void writeValue(RegistryValue value);

    std::shared_ptr<RegistryStore> store_;
    RegistryRoot root_;
    QStringList names_;
    QString path_;
};

}  // namespace platform
