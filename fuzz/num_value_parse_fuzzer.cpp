// SPDX-License-Identifier: GPL-3.0-or-later
// Free text into the numeric field's value: whatever arrives through the
// clipboard, the Text property or an input method, the result is a plain
// number within the field's limits, parsing it again changes nothing, and
// formatting it and editing it keep to the same rules.
//
// Input: byte 0 chooses the limits, byte 1 the text encoding (UTF-16 code
// units, so broken surrogate pairs occur, or UTF-8); the rest is the text,
// which is then also played as key strokes on the value model.
#include "controls/num_format.h"
#include "controls/num_value.h"
#include "controls/sa_num_edit_model.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using kobaru::NumFormat;
using kobaru::NumLimits;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The grammar of a value: [-] digits [. digits], within the limits. A
// stripped value may have gained the "0" before its point.
void checkValue(const QString& value, const NumLimits& limits, bool stripped) {
    qsizetype i = 0;
    if (value.startsWith(u'-')) {
        check(limits.Minus);
        ++i;
    }
    qsizetype integer = 0;
    while (i < value.size() && isDigit(value[i])) {
        ++integer;
        ++i;
    }
    check(integer <= limits.IntegerLength || (stripped && integer == 1));
    if (i < value.size()) {
        check(value[i] == u'.' && limits.DecimalLength > 0);
        ++i;
        qsizetype decimals = 0;
        while (i < value.size() && isDigit(value[i])) {
            ++decimals;
            ++i;
        }
        check(decimals <= limits.DecimalLength);
    }
    check(i == value.size());
}

void checkFormatting(const QString& value, const NumFormat& format) {
    const QString body = kobaru::FormatBody(value, format);
    QString ungrouped = body;
    ungrouped.remove(u',');
    if (!format.DecimalFixed && !format.IntegerFixed) {
        check(ungrouped == value);
    }
    check(kobaru::FormatImage(value, format).isEmpty() == body.isEmpty());
    kobaru::BoxTemplate(value, format);
    kobaru::TypedText(value, format);
}

void playKeys(const QString& keys, const NumFormat& format) {
    kobaru::SaNumEditModel model;
    model.SetIntegerLength(format.limits.IntegerLength);
    model.SetDecimalLength(format.limits.DecimalLength);
    model.SetMinus(format.limits.Minus);
    for (const QChar key : keys) {
        const char16_t c = kobaru::NarrowNumberChar(key).unicode();
        if (c >= u'0' && c <= u'9') {
            model.InputDigit(QChar(c));
        } else if (c == u'.') {
            model.InputPoint();
        } else if (c == u'-') {
            model.InputMinus();
        } else if (c == u'<') {
            model.DeleteLast();
        } else if (c == u'A') {
            model.SelectAll();
        } else if (c == u'U') {
            model.Undo();
        } else if (c == u'P') {
            model.Paste(keys);
        } else if (c == u'X') {
            model.ClearValue();
        }
        checkValue(model.GetText(), format.limits, true);
        check(model.Image() == kobaru::FormatImage(model.GetText(), model.Format()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 4096) {
        return 0;
    }
    NumFormat format;
    format.limits.IntegerLength = data[0] & 0x0F;
    format.limits.DecimalLength = (data[0] >> 4) & 0x07;
    format.limits.Minus = (data[0] & 0x80) != 0;
    format.Comma = (data[1] & 0x02) != 0;
    format.DecimalFixed = (data[1] & 0x04) != 0;
    format.IntegerFixed = (data[1] & 0x08) != 0;

    const auto* bytes = reinterpret_cast<const char*>(data + 2);
    const auto length = static_cast<qsizetype>(size - 2);
    const QString text = (data[1] & 0x01)
                             ? QString::fromUtf8(bytes, length)
                             : QString(reinterpret_cast<const QChar*>(bytes), length / 2);

    const QString value = kobaru::ParseValue(text, format.limits);
    checkValue(value, format.limits, false);
    check(kobaru::ParseValue(value, format.limits) == value);
    const QString stripped = kobaru::StripLeadingZeros(value);
    checkValue(stripped, format.limits, true);
    check(kobaru::StripLeadingZeros(stripped) == stripped);
    checkFormatting(stripped, format);
    playKeys(text, format);
    return 0;
}
