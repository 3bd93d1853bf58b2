// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kobaru {

// How a JPEG quality reads beside its control: "70%".
inline QString qualityText(int quality) {
    return QString::number(quality) + u'%';
}

}  // namespace kobaru
