// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/parse_integer.h"

#include "core/base/conversion_error.h"

#include <limits>

namespace kobaru {

// Reads an optional sign, then adds up the digits in a wider integer. Empty text, a lone sign or
// any other character, spaces included, throws.
int parseInteger(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) {
        throw ConversionError(Failure{FailureKind::NotAnInteger, {}, 0, 0, text});
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            throw ConversionError(Failure{FailureKind::NotAnInteger, {}, 0, 0, text});
        }
        value = value * 10 + (c - u'0');
        // Lets 2147483648 through, because -2147483648 needs that magnitude; the check after the
        // sign is applied refuses it when positive. Testing at each digit keeps long texts from
        // overflowing `value`.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            throw ConversionError(Failure{FailureKind::NotAnInteger, {}, 0, 0, text});
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max()) {
        throw ConversionError(Failure{FailureKind::NotAnInteger, {}, 0, 0, text});
    }
    return static_cast<int>(value);
}

}  // namespace kobaru
