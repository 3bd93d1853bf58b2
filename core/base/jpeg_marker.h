// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace kobaru {

// One APPn marker of a JPEG file as the decoder saved it: its code (0xE1 for
// APP1, 0xE2 for APP2, 0xED for APP13) and its payload (without the marker
// and length bytes).
struct JpegMarker {
    int code = 0;
    QByteArray data;
};

}  // namespace kobaru
