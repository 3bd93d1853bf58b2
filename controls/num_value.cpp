// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/num_value.h"

namespace kobaru {

namespace {

constexpr char16_t kFullWidthZero = u'\uFF10';
constexpr char16_t kFullWidthNine = u'\uFF19';
constexpr char16_t kFullWidthComma = u'\uFF0C';
constexpr char16_t kFullWidthMinus = u'\uFF0D';
constexpr char16_t kFullWidthPoint = u'\uFF0E';
constexpr char16_t kMinusSign = u'\u2212';  // the same character in JIS mappings

// Characters that the legacy code page stores in one byte: ASCII and the
// half-width katakana. Everything else was a two-byte character there.
bool isSingleByte(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F);
}

// Step one of ParseValue: narrows the full-width number characters, drops the
// full-width comma, and ends at any other two-byte character or at a broken
// UTF-16 sequence, keeping what came before.
QString normaliseWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isSingleByte(c)) {
            out += c;
            continue;
        }
        if (c.unicode() == kFullWidthComma) {
            continue;
        }
        const QChar narrow = NarrowNumberChar(c);
        if (narrow == c) {
            break;  // any other character, a lone surrogate included
        }
        out += narrow;
    }
    return out;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Step two: keeps the leading run of characters that a number may hold.
QString filterNumber(const QString& text, const NumLimits& limits) {
    QString out;
    out.reserve(text.size());
    bool hasPoint = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u',') {
            continue;
        }
        if (c == u'.' && limits.DecimalLength > 0 && !hasPoint) {
            hasPoint = true;
        } else if (c == u'-' && limits.Minus && i == 0) {
            // a sign only as the very first character, a skipped comma counted
        } else if (!isDigit(c)) {
            break;
        }
        out += c;
    }
    return out;
}

}  // namespace

ValueParts SplitValue(const QString& value) {
    ValueParts parts;
    QString rest = value;
    if (rest.startsWith(u'-')) {
        parts.sign = QStringLiteral("-");
        rest.remove(0, 1);
    }
    const qsizetype point = rest.indexOf(u'.');
    if (point < 0) {
        parts.integer = rest;
    } else {
        parts.integer = rest.left(point);
        parts.point = QStringLiteral(".");
        parts.decimals = rest.mid(point + 1);
    }
    return parts;
}

QString JoinParts(const ValueParts& parts) {
    return parts.sign + parts.integer + parts.point + parts.decimals;
}

QString GroupThousands(const QString& digits) {
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += u',';
        }
        out += digits[i];
    }
    return out;
}

QString StripLeadingZeros(const QString& value) {
    if (value.isEmpty() || value == u"-") {
        return value;
    }
    const bool negative = value.startsWith(u'-');
    QString rest = negative ? value.mid(1) : value;
    qsizetype zeros = 0;
    while (zeros < rest.size() && rest[zeros] == u'0') {
        ++zeros;
    }
    const bool onlyZeros = zeros > 0 && (zeros == rest.size() || rest[zeros] == u'.');
    rest.remove(0, onlyZeros ? zeros - 1 : zeros);
    if (rest.startsWith(u'.')) {
        rest.prepend(u'0');
    }
    return negative ? QStringLiteral("-") + rest : rest;
}

QChar NarrowNumberChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= kFullWidthZero && u <= kFullWidthNine) {
        return QChar(static_cast<char16_t>(u'0' + (u - kFullWidthZero)));
    }
    if (u == kFullWidthMinus || u == kMinusSign) {
        return QChar(u'-');
    }
    if (u == kFullWidthPoint) {
        return QChar(u'.');
    }
    return c;
}

QString ParseValue(const QString& text, const NumLimits& limits) {
    QString value = filterNumber(normaliseWidth(text), limits);
    if (value.isEmpty()) {
        return value;
    }
    ValueParts parts = SplitValue(value);
    if (parts.decimals.size() > limits.DecimalLength) {
        parts.decimals.truncate(limits.DecimalLength);
    }
    if (parts.integer.size() > limits.IntegerLength) {
        return QString();
    }
    return JoinParts(parts);
}

}  // namespace kobaru
