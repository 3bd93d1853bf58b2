// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_root.h"
#include "store/registry_tree.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The text form of one root's keys: a REGEDIT4 ".reg" file in UTF-8, which a
// person can read and edit.
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Tessaline\Kobaru]
//   "LoadFolder"="/home/user/写真"
//   "Sharp"=dword:00000003
//
// Strings escape "\" and '"' with a "\"; a string holding a control character
// (a line break, say) is written as hex(1): its UTF-8 bytes and a final zero.
// Values of other types are kept as hex(n): bytes. Blank lines and lines
// starting with ";" are ignored; a "\" at the end of a line continues it.
namespace platform {

// The tree the text describes, whose root node is named after `root`, or
// nothing when the text is not such a file (not UTF-8, no "REGEDIT4" header,
// a key of another root, a line that is neither a key, a value, a comment nor
// blank). `problem`, when given, receives a short description with the line
// number. An empty file is an empty tree.
std::optional<RegistryNode> parseRegFile(const QByteArray& text, RegistryRoot root,
                                         QString* problem = nullptr);

// The text of a tree: every key below the root, depth first in name order,
// the root itself only when it holds values.
QByteArray formatRegFile(const RegistryNode& tree, RegistryRoot root);

}  // namespace platform
