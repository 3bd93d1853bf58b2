// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

enum class RegistryValueType {
    String,  // REG_SZ
    Number,  // REG_DWORD: a 32-bit number; booleans are numbers 0 and 1
    Other,   // any other type, kept as raw bytes so that rewriting a file loses nothing
};

struct RegistryValue {
    QString name;  // "" is the key's default value
    RegistryValueType type = RegistryValueType::String;
    QString text;               // String
    std::uint32_t number = 0;   // Number
    QByteArray bytes;           // Other
    std::uint32_t rawType = 3;  // Other: the Windows type number (3 is REG_BINARY)

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// One key of a root's tree, with its values (in the order they were first
// written) and its sub-keys (in name order, ignoring case). Names of keys and
// values are matched without regard to letter case and keep the spelling
// they were created with.
class RegistryNode {
  public:
    RegistryNode() = default;
    explicit RegistryNode(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    const std::vector<RegistryValue>& values() const { return values_; }
    const RegistryValue* value(QStringView name) const;
    // Replaces the value of the same name (keeping its place) or appends it.
    void setValue(RegistryValue value);
    void clearValues() { values_.clear(); }

    const std::vector<RegistryNode>& subKeys() const { return subKeys_; }
    const RegistryNode* subKey(QStringView name) const;
    RegistryNode* subKey(QStringView name);
    RegistryNode& subKeyOrCreate(const QString& name);
    bool removeSubKey(QStringView name);

    // The key at a path of names below this one; the empty path is this key.
    const RegistryNode* find(const QStringList& path) const;
    RegistryNode* find(const QStringList& path);
    RegistryNode& findOrCreate(const QStringList& path);

    friend bool operator==(const RegistryNode&, const RegistryNode&) = default;

  private:
    QString name_;
    std::vector<RegistryValue> values_;
    std::vector<RegistryNode> subKeys_;
};

// Whether two key or value names are the same name.
bool sameRegistryName(QStringView a, QStringView b);

// A key path ("Software\Tessaline\Kobaru") as its names. Empty parts (a
// leading, trailing or doubled "\") are dropped; the empty path names the
// root itself. A name holding a control character or a lone surrogate gives
// nothing: such a name could not be written to the store's text file.
std::optional<QStringList> splitRegistryPath(const QString& path);

// Whether a value name can be stored (no control character, no lone
// surrogate).
bool isValidValueName(QStringView name);

}  // namespace platform
