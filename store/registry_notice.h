// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// Something the user is to be told once about the registry store: a file
// that could not be read was moved aside under a dated name (the keys it held
// are not used; the root starts empty).
struct RegistryNotice {
    QString filePath;  // the store file that could not be read
    QString movedTo;   // where that file is kept now
};

}  // namespace platform
