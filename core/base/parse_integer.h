// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kobaru {

// The value of a decimal integer text (an optional sign, then digits, within
// the range of int). Anything else throws ConversionError (NotAnInteger).
int parseInteger(const QString& text);

}  // namespace kobaru
