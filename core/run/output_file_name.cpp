// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/output_file_name.h"

#include "files/path_rules.h"
#include "files/photo_file_names.h"

namespace kobaru {

QString OutputFileName(const QString& saveFolder, const QString& itemText, const QString& addName) {
    const QString extension = platform::extensionPart(itemText);
    const QString baseName = itemText.left(itemText.size() - extension.size());
    // A JPEG keeps its extension as it stands; every other format becomes one.
    const QString newExtension =
        platform::isJpegFileName(extension) ? extension : QStringLiteral(".jpg");
    return platform::StripTrailingDelimiter(saveFolder) + platform::kPathDelimiter + baseName +
           addName + newExtension;
}

}  // namespace kobaru
