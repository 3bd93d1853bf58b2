// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kobaru {

// The About dialog's details: Kobaru's licence and the libraries it is
// built on, with the acknowledgement libjpeg's licence asks for.
QString licenceNotice();

}  // namespace kobaru
