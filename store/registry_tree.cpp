// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry_tree.h"

#include <algorithm>

namespace platform {
namespace {

// A name the store's text file cannot hold: a control character would break
// its line, a lone surrogate (a byte of a name that was not UTF-8) has no
// UTF-8 form and would come back as another name.
bool isUnstorableName(QStringView text) {
    // Tab (0x09) and line feed (0x0A) are refused, a space (0x20) is accepted. The empty name
    // passes both tests, as the default value's name must.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; }) ||
           !text.isValidUtf16();
}

// The order of sub-keys: by name, ignoring letter case.
bool nameLess(QStringView a, QStringView b) {
    // Must fold case exactly as sameRegistryName() does: the binary searches find a position with
    // this order and then confirm the name with that test.
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// One walk for both find() overloads: Node is deduced as const or not, and that picks the matching
// subKey(). The first name not found ends it.
template <class Node>
Node* findIn(Node* node, const QStringList& path) {
    for (const QString& name : path) {
        node = node->subKey(name);
        if (node == nullptr) {
            return nullptr;
        }
    }
    return node;
}

}  // namespace

bool sameRegistryName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Searches one by one because values stand in the order they were written, not sorted. The pointer
// leads into values_, so a later setValue() that appends may leave it dangling.
const RegistryValue* RegistryNode::value(QStringView name) const {
    const auto it = std::find_if(values_.begin(), values_.end(), [&](const RegistryValue& v) {
        return sameRegistryName(v.name, name);
    });
    return it == values_.end() ? nullptr : &*it;
}

void RegistryNode::setValue(RegistryValue value) {
    const auto it = std::find_if(values_.begin(), values_.end(), [&](const RegistryValue& v) {
        return sameRegistryName(v.name, value.name);
    });
    if (it == values_.end()) {
        values_.push_back(std::move(value));
    } else {
        // After "Size" was stored, setting "SIZE" changes type and data but keeps the name "Size"
        // and its position.
        value.name = it->name;  // the first spelling stays
        *it = std::move(value);
    }
}

const RegistryNode* RegistryNode::subKey(QStringView name) const {
    const auto it = std::lower_bound(
        subKeys_.begin(), subKeys_.end(), name,
        [](const RegistryNode& node, QStringView n) { return nameLess(node.name_, n); });
    // lower_bound gives the first name not less than the wanted one, which may be a different,
    // later name, hence the second test.
    return it != subKeys_.end() && sameRegistryName(it->name_, name) ? &*it : nullptr;
}

RegistryNode* RegistryNode::subKey(QStringView name) {
    // Casting const away is allowed here because this overload is only called on a node that is
    // not const.
    return const_cast<RegistryNode*>(std::as_const(*this).subKey(name));
}

RegistryNode& RegistryNode::subKeyOrCreate(const QString& name) {
    const auto it = std::lower_bound(
        subKeys_.begin(), subKeys_.end(), name,
        [](const RegistryNode& node, QStringView n) { return nameLess(node.name_, n); });
    if (it != subKeys_.end() && sameRegistryName(it->name_, name)) {
        return *it;
    }
    // Inserting at the position found keeps subKeys_ sorted, which the binary searches rely on. It
    // may also move the sibling nodes, so references to them taken earlier must not be used
    // afterwards.
    return *subKeys_.insert(it, RegistryNode(name));
}

bool RegistryNode::removeSubKey(QStringView name) {
    const auto it = std::find_if(subKeys_.begin(), subKeys_.end(), [&](const RegistryNode& node) {
        return sameRegistryName(node.name_, name);
    });
    if (it == subKeys_.end()) {
        return false;
    }
    // The node owns its sub-keys, so the whole branch below it goes too.
    subKeys_.erase(it);
    return true;
}

const RegistryNode* RegistryNode::find(const QStringList& path) const {
    return findIn(this, path);
}

RegistryNode* RegistryNode::find(const QStringList& path) {
    return findIn(this, path);
}

RegistryNode& RegistryNode::findOrCreate(const QStringList& path) {
    RegistryNode* node = this;
    for (const QString& name : path) {
        // Each step inserts only into the current node's own list, so the node reached so far
        // stays where it is while its child is added.
        node = &node->subKeyOrCreate(name);
    }
    return *node;
}

std::optional<QStringList> splitRegistryPath(const QString& path) {
    QStringList names = path.split(u'\\', Qt::SkipEmptyParts);
    // One unstorable name refuses the whole path, so no caller gets a shortened path that leads to
    // another key.
    if (std::any_of(names.begin(), names.end(),
                    [](const QString& name) { return isUnstorableName(name); })) {
        return std::nullopt;
    }
    return names;
}

bool isValidValueName(QStringView name) {
    return !isUnstorableName(name);
}

}  // namespace platform
