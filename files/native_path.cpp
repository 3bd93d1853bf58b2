// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/native_path.h"

#include <QUrl>

namespace platform {
namespace {

// Converts paths both ways between raw bytes and UTF-16 text, carrying each byte that is not part
// of valid UTF-8 as a lone low surrogate. pathFromNative measures each sequence with
// sequenceLength before decodeSequence reads it; nativePath and displayPath walk the text with
// forEachUnit and differ in what they append for each kind of unit. argumentsFromNative and
// pathFromFileUrl reduce their input to bytes and leave the decoding to pathFromNative. No state
// is kept between calls.
constexpr char16_t kEscapeBase = 0xDC00;
// An escape is 0xDC00 plus the byte. Bytes below 0x80 are valid UTF-8 on their own and never need
// one, so the range starts at 0xDC80.
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;
constexpr char16_t kReplacement = 0xFFFD;

bool isEscape(char16_t c) {
    return c >= kFirstEscape && c <= kLastEscape;
}

// The bounds test comes first, so a sequence cut off by the end of the bytes is refused without
// reading past them.
bool continues(const unsigned char* s, qsizetype left, qsizetype at, unsigned char low = 0x80,
               unsigned char high = 0xBF) {
    return at < left && s[at] >= low && s[at] <= high;
}

// The length of the well-formed UTF-8 sequence at `s` (1 to 4), or 0 when
// none starts there. Overlong forms, encoded surrogates and code points
// above U+10FFFF are not well formed.
int sequenceLength(const unsigned char* s, qsizetype left) {
    // Reads the first byte unchecked: `left` must be at least 1.
    const unsigned char lead = s[0];
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they fall through to 0, as stray
    // continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continues(s, left, 1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 a smaller second byte would be overlong; after 0xED a larger one would encode
        // a surrogate. Refusing the latter keeps the round trip exact: ED B2 80 would otherwise
        // decode to U+DC80 and be written back as the single byte 80.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continues(s, left, 1, low, high) && continues(s, left, 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continues(s, left, 1, low, high) && continues(s, left, 2) && continues(s, left, 3)
                   ? 4
                   : 0;
    }
    return 0;
}

// Checks nothing itself: `length` must be the non-zero result of sequenceLength. E6 98 A5 gives 6,
// then 0x198, then U+6625.
char32_t decodeSequence(const unsigned char* s, int length) {
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = s[0] & kLeadMask[length];
    for (int i = 1; i < length; ++i) {
        code = (code << 6) | (s[i] & 0x3F);
    }
    return code;
}

void appendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(static_cast<char>(code));
    } else if (code < 0x800) {
        out.append(static_cast<char>(0xC0 | (code >> 6)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(static_cast<char>(0xE0 | (code >> 12)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (code >> 18)));
        out.append(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Walks the UTF-16 text, handing each surrogate pair to `pair`, each lone
// surrogate to `lone` and every other unit to `single`.
template <class Pair, class Lone, class Single>
void forEachUnit(const QString& text, Pair pair, Lone lone, Single single) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        // A high surrogate at the end of the text, or before anything but a low one, counts as
        // lone; the unit after it is then examined by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < size &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            pair(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            lone(c);
        } else {
            single(c);
        }
    }
}

}  // namespace

QByteArray nativePath(const QString& path) {
    QByteArray out;
    // Three bytes is the most a single unit can need; a surrogate pair takes four for its two
    // units.
    out.reserve(path.size() * 3);
    forEachUnit(
        path, [&](char32_t code) { appendUtf8(out, code); },
        [&](char16_t c) {
            if (isEscape(c)) {
                out.append(static_cast<char>(c - kEscapeBase));
            } else {
                appendUtf8(out, kReplacement);
            }
        },
        [&](char16_t c) { appendUtf8(out, c); });
    return out;
}

QString pathFromNative(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size;) {
        const int length = sequenceLength(s + i, size - i);
        if (length == 0) {
            // Consumes one byte only and tries again at the next, so valid text right after a bad
            // byte still decodes: E9 2E becomes U+DCE9 and ".".
            out.append(QChar(static_cast<char16_t>(kEscapeBase + s[i])));
            ++i;
            continue;
        }
        const char32_t code = decodeSequence(s + i, length);
        if (code >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(static_cast<char16_t>(code)));
        }
        i += length;
    }
    return out;
}

namespace {

void appendHex(QString& out, const char* prefix, unsigned value, int digits) {
    out += QLatin1String(prefix);
    // Pads with zeros to `digits`, in lower-case hex: 0x1B with two digits gives 1b.
    out += QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

// The characters that steer the terminal or the layout of a text instead of
// showing: C0 and C1 controls, DEL, the line and paragraph separators and
// the marks that turn the direction of the text around them.
bool steersTheText(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void appendShown(QString& out, char16_t c) {
    switch (c) {
        case u'\t':
            out += QLatin1String("\\t");
            return;
        case u'\n':
            out += QLatin1String("\\n");
            return;
        case u'\r':
            out += QLatin1String("\\r");
            return;
        default:
            break;
    }
    if (c <= 0x7F) {
        appendHex(out, "\\x", c, 2);
    } else {
        appendHex(out, "\\u", c, 4);
    }
}

}  // namespace

QString displayPath(const QString& path) {
    QString out;
    out.reserve(path.size());
    forEachUnit(
        path,
        [&](char32_t code) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        },
        [&](char16_t c) {
            if (isEscape(c)) {
                appendHex(out, "\\x", c - kEscapeBase, 2);
            } else {
                out.append(QChar(kReplacement));
            }
        },
        [&](char16_t c) {
            if (steersTheText(c)) {
                appendShown(out, c);
            } else {
                out.append(QChar(c));
            }
        });
    return out;
}

QStringList argumentsFromNative(int argc, const char* const* argv) {
    QStringList arguments;
    // Starts after the program's name; an `argc` of 0 or 1 gives an empty list.
    for (int i = 1; i < argc; ++i) {
        arguments.append(pathFromNative(QByteArray(argv[i])));
    }
    return arguments;
}

QString pathFromFileUrl(const QUrl& url) {
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and the percent decoding
    // then yields the raw bytes: %E9 becomes byte E9, then U+DCE9.
    return pathFromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

}  // namespace platform
