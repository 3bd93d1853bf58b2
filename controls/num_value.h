// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

namespace kobaru {

// A value of the numeric field split into its parts: -12.50 is sign "-",
// integer "12", point ".", decimals "50". The point is empty when the value
// has none, so "12." and "12" differ.
struct ValueParts {
    QString sign;
    QString integer;
    QString point;
    QString decimals;
    friend bool operator==(const ValueParts&, const ValueParts&) = default;
};

// How many digits a value may have and whether it may be negative.
struct NumLimits {
    int IntegerLength = 9;
    int DecimalLength = 3;
    bool Minus = true;
};

ValueParts SplitValue(const QString& value);
QString JoinParts(const ValueParts& parts);

// A "," after every third digit from the right: 1234567 -> 1,234,567.
QString GroupThousands(const QString& digits);

// 007 -> 7, 000 -> 0, .5 -> 0.5, -.5 -> -0.5; decimal zeros stay.
QString StripLeadingZeros(const QString& value);

// The half-width twin of a full-width digit, minus sign or point typed
// through an input method or pasted ("０" -> "0", "－" -> "-", "．" -> ".");
// every other character comes back unchanged.
QChar NarrowNumberChar(QChar c);

// Free text to a value within `limits`: full-width digits and signs are
// narrowed, commas skipped, and reading stops at the first character that
// cannot continue a number. Excess decimals are cut; a value with too many
// integer digits becomes empty as a whole.
QString ParseValue(const QString& text, const NumLimits& limits);

}  // namespace kobaru
