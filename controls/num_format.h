// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/num_value.h"

#include <QString>

namespace kobaru {

// How the numeric field shows a value: the limits of the value plus the
// display choices.
struct NumFormat {
    NumLimits limits;
    bool Comma = true;
    bool DecimalFixed = false;
    bool IntegerFixed = false;
    QString LeftMark;
    QString RightMark;
};

// The value as shown, without the marks: grouped, padded to the fixed
// decimals, "0" for an empty integer part under a fixed flag.
QString FormatBody(const QString& value, const NumFormat& format);

// LeftMark + body + RightMark, or empty when the body is empty.
QString FormatImage(const QString& value, const NumFormat& format);

// The text whose width the number is given on screen: the body itself, or
// with IntegerFixed the widest number of IntegerLength digits (room for a
// sign when Minus is set).
QString BoxTemplate(const QString& value, const NumFormat& format);

// The widest text any value can show: sign, all integer digits, the point
// and all decimals.
QString WidestTemplate(const NumFormat& format);

// The part of the body that was typed: without the decimals and the point
// that DecimalFixed adds. The caret stands after it.
QString TypedText(const QString& value, const NumFormat& format);

}  // namespace kobaru
