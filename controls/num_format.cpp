// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/num_format.h"

namespace kobaru {

namespace {

// Turns a stored value into display text by splitting it into parts, changing the parts and
// joining them again. BoxTemplate and WidestTemplate can put zeros in place of the digits, because
// their texts are for measuring. TypedText shares the integer part with FormatBody but leaves the
// decimals alone.
QString zeros(int count) {
    return QString(count, u'0');
}

// Integer digits as shown: "0" stands in for an empty part under a fixed
// flag, and the digits are grouped when Comma is set.
QString shownInteger(QString integer, const NumFormat& format) {
    if ((format.IntegerFixed || format.DecimalFixed) && integer.isEmpty()) {
        integer = QStringLiteral("0");
    }
    return format.Comma ? GroupThousands(integer) : integer;
}

}  // namespace

QString FormatBody(const QString& value, const NumFormat& format) {
    ValueParts parts = SplitValue(value);
    if (format.DecimalFixed) {
        const int length = format.limits.DecimalLength;
        // Padding first and cutting afterwards gives exactly `length` decimals: with 3, "5"
        // becomes "5000" and then "500".
        parts.decimals = QString(parts.decimals + zeros(length)).left(length);
        if (length > 0) {
            parts.point = QStringLiteral(".");
        }
    }
    parts.integer = shownInteger(parts.integer, format);
    return JoinParts(parts);
}

QString FormatImage(const QString& value, const NumFormat& format) {
    const QString body = FormatBody(value, format);
    return body.isEmpty() ? body : format.LeftMark + body + format.RightMark;
}

QString BoxTemplate(const QString& value, const NumFormat& format) {
    ValueParts parts = SplitValue(value);
    if (format.IntegerFixed) {
        // With IntegerLength 9 and Comma this ends up as 000,000,000, whatever the value holds.
        parts.integer = zeros(format.limits.IntegerLength);
        if (format.limits.Minus) {
            parts.sign = QStringLiteral("-");  // room for a sign even without one
        }
    }
    if (format.DecimalFixed) {
        parts.point = QStringLiteral(".");
        parts.decimals = zeros(format.limits.DecimalLength);
    }
    parts.integer = shownInteger(parts.integer, format);
    return JoinParts(parts);
}

QString WidestTemplate(const NumFormat& format) {
    const QString integer = zeros(format.limits.IntegerLength);
    // Depends on the format alone, so it stays the same during typing. The default format gives
    // -000,000,000.000.
    return (format.limits.Minus ? QStringLiteral("-") : QString()) +
           (format.Comma ? GroupThousands(integer) : integer) + QStringLiteral(".") +
           zeros(format.limits.DecimalLength);
}

QString TypedText(const QString& value, const NumFormat& format) {
    ValueParts parts = SplitValue(value);
    // With three fixed decimals, 12.5 is shown as 12.500 but stays 12.5 here.
    parts.integer = shownInteger(parts.integer, format);
    return JoinParts(parts);
}

}  // namespace kobaru
