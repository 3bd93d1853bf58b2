// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace kobaru {

enum class ToolIcon {
    OpenPictures,
    LoadFolder,
    SaveFolder,
    FolderLink,
    Convert,
    Refresh,
    NewFolder,
    Home
};

// The picture of a tool button: the desktop's icon theme where it has one,
// else a picture of the widget style, so no button is ever blank.
QIcon toolIcon(ToolIcon icon);

}  // namespace kobaru
