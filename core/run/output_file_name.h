// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kobaru {

// The path of the file a list item is converted into: the save folder
// (without its trailing delimiter), a delimiter, the item's base name, the
// suffix and, for a JPEG, the item's extension with its letters as they stand
// ("IMG_0012.JPG" with "-s" gives "IMG_0012-s.JPG"); any other item's
// extension becomes ".jpg" ("IMG_0012.HEIC" gives "IMG_0012-s.jpg").
QString OutputFileName(const QString& saveFolder, const QString& itemText, const QString& addName);

}  // namespace kobaru
