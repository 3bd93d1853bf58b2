// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/output_file_name.h"

#include "files/path_rules.h"

namespace kobaru {

// Builds the output path by cutting the extension's length off the end of the item text, so that
// addName lands between base name and extension.
QString OutputFileName(const QString& saveFolder, const QString& itemText, const QString& addName) {
    const QString extension = platform::extensionPart(itemText);
    const QString baseName = itemText.left(itemText.size() - extension.size());
    return platform::StripTrailingDelimiter(saveFolder) + platform::kPathDelimiter + baseName +
           addName + extension;
}

}  // namespace kobaru
