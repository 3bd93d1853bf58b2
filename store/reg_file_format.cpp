// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/reg_file_format.h"

#include <QStringDecoder>

namespace platform {
namespace {

// Turns REGEDIT4 text into a tree of registry keys, and a tree back into such text. Reading
// decodes the whole text, joins continued lines and takes them in order: a key line selects the
// node that the value lines after it fill. The first line that does not fit ends the reading with
// no tree at all, not a partial one. Writing walks the tree recursively, a key before its
// sub-keys, and chooses each value's form by its type and, for strings, by their characters.
constexpr std::uint32_t kTypeString = 1;
constexpr std::uint32_t kTypeBinary = 3;
constexpr std::uint32_t kTypeNumber = 4;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The result is a view into the caller's text, so it is valid only while that text lives and stays
// unchanged. Text of blanks alone gives an empty view.
QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// Strings that can stand between quotes on one line; the others go as hex(1).
bool fitsOnOneLine(QStringView text) {
    for (const QChar c : text) {
        // A tab may stay because it is read back unchanged between quotes; a line feed would be
        // split off as a new line by logicalLines.
        if (c.unicode() < 0x20 && c != u'\t') {
            return false;
        }
    }
    return true;
}

// Reads the quoted text that starts at `pos` ('"'), leaving `pos` after the
// closing quote. "\\" and "\"" are escapes; any other "\" stands for itself,
// which is what a person typing a path between quotes means.
std::optional<QString> readQuoted(QStringView line, qsizetype& pos) {
    QString text;
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            // `pos` moves only on success; after a failure it still points at the opening quote.
            pos = i + 1;
            return text;
        }
        // "C:\\a\b" gives C:\a\b: the pair becomes one backslash and the lone one stays. A single
        // backslash right before the last quote escapes that quote, so the string then has no end
        // and is refused.
        if (c == u'\\' && i + 1 < line.size() && (line[i + 1] == u'\\' || line[i + 1] == u'"')) {
            ++i;
            text += line[i];
        } else {
            text += c;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> parseHexNumber(QStringView digits) {
    // Eight hex digits fill 32 bits exactly; a ninth would push the first one out. Empty digits
    // are refused rather than read as 0.
    if (digits.isEmpty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        std::uint32_t digit = 0;
        if (u >= u'0' && u <= u'9') {
            digit = u - u'0';
        } else if (u >= u'a' && u <= u'f') {
            digit = u - u'a' + 10;
        } else if (u >= u'A' && u <= u'F') {
            digit = u - u'A' + 10;
        } else {
            return std::nullopt;
        }
        number = (number << 4) | digit;
    }
    return number;
}

std::optional<QByteArray> parseHexBytes(QStringView list) {
    QByteArray bytes;
    // An empty list is a valid value of no bytes. An empty item inside a list, as in "01,,02" or
    // after a final comma, fails in parseHexNumber instead.
    if (trimBlanks(list).isEmpty()) {
        return bytes;
    }
    for (const QStringView item : list.split(u',')) {
        const QStringView digits = trimBlanks(item);
        // Two digits at most keep the number within one byte for the cast below; a single digit
        // such as "a" counts as 0a.
        const std::optional<std::uint32_t> byte =
            digits.size() <= 2 ? parseHexNumber(digits) : std::nullopt;
        if (!byte) {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

RegistryValue fromHex(std::uint32_t type, QByteArray bytes) {
    RegistryValue value;
    if (type == kTypeNumber && bytes.size() == 4) {
        value.type = RegistryValueType::Number;
        // The bytes are stored lowest first, so the loop runs from the last to the first:
        // 03,00,00,00 gives 3. The cast to an unsigned byte keeps values above 7f from spreading
        // their sign bit over the number.
        for (int i = 3; i >= 0; --i) {
            value.number = (value.number << 8) | static_cast<std::uint8_t>(bytes[i]);
        }
        return value;
    }
    // Only bytes that end in a zero and are valid UTF-8 become a string; others keep their type
    // number and bytes, so they are written back as they were. ConvertInitialBom keeps a leading
    // U+FEFF as part of the string, where the decoder would otherwise drop it.
    if (type == kTypeString && bytes.endsWith('\0')) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder(QByteArrayView(bytes).chopped(1));
        if (!decoder.hasError()) {
            value.type = RegistryValueType::String;
            value.text = std::move(text);
            return value;
        }
    }
    value.type = RegistryValueType::Other;
    value.rawType = type;
    value.bytes = std::move(bytes);
    return value;
}

// The data after "=": a quoted string, dword:digits, hex:bytes or hex(n):bytes.
std::optional<RegistryValue> parseData(QStringView data) {
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        std::optional<QString> text = readQuoted(data, pos);
        // Only blanks may follow the closing quote; other text there makes the whole line invalid.
        if (!text || !trimBlanks(data.sliced(pos)).isEmpty()) {
            return std::nullopt;
        }
        RegistryValue value;
        // The type is not set here, so a quoted string relies on the type a new RegistryValue
        // starts with.
        value.text = std::move(*text);
        return value;
    }
    const qsizetype colon = data.indexOf(u':');
    if (colon < 0) {
        return std::nullopt;
    }
    const QStringView kind = data.first(colon);
    const QStringView rest = data.sliced(colon + 1);
    if (kind.compare(u"dword", Qt::CaseInsensitive) == 0) {
        const std::optional<std::uint32_t> number = parseHexNumber(trimBlanks(rest));
        if (!number) {
            return std::nullopt;
        }
        RegistryValue value;
        value.type = RegistryValueType::Number;
        value.number = *number;
        return value;
    }
    std::optional<std::uint32_t> type;
    if (kind.compare(u"hex", Qt::CaseInsensitive) == 0) {
        type = kTypeBinary;
    } else if (kind.size() > 5 && kind.first(4).compare(u"hex(", Qt::CaseInsensitive) == 0 &&
               kind.endsWith(u')')) {
        // The size check above ensures at least one character between the brackets. "hex(2)" has 6
        // characters, so one is taken from position 4. The type number is itself hexadecimal:
        // "hex(10)" is type 16.
        type = parseHexNumber(kind.sliced(4, kind.size() - 5));
    }
    // An unknown kind leaves `type` empty and ends as a failure, like a malformed byte list.
    std::optional<QByteArray> bytes = type ? parseHexBytes(rest) : std::nullopt;
    if (!bytes) {
        return std::nullopt;
    }
    return fromHex(*type, std::move(*bytes));
}

std::optional<RegistryValue> parseValueLine(QStringView line) {
    RegistryValue value;
    qsizetype pos = 0;
    if (line.startsWith(u'@')) {
        // "@" stands for the value without a name, so the name stays empty.
        pos = 1;
    } else {
        std::optional<QString> name = readQuoted(line, pos);
        if (!name || !isValidValueName(*name)) {
            return std::nullopt;
        }
        value.name = std::move(*name);
    }
    const QStringView rest = trimBlanks(line.sliced(pos));
    if (!rest.startsWith(u'=')) {
        return std::nullopt;
    }
    std::optional<RegistryValue> data = parseData(trimBlanks(rest.sliced(1)));
    if (!data) {
        return std::nullopt;
    }
    // parseData builds its own value and knows no name, so the name read first is put in at the
    // end.
    data->name = std::move(value.name);
    return data;
}

// The key a "[ROOT\path]" line names, created in the tree, or nothing.
RegistryNode* parseKeyLine(QStringView line, RegistryRoot root, RegistryNode& tree) {
    // The caller has already seen the leading "[", so a line that also ends in "]" has at least
    // two characters and the length below cannot be negative.
    if (!line.endsWith(u']')) {
        return nullptr;
    }
    const QStringView inner = line.sliced(1, line.size() - 2);
    const qsizetype slash = inner.indexOf(u'\\');
    const QStringView rootName = slash < 0 ? inner : inner.first(slash);
    if (registryRootFromName(rootName) != root) {
        return nullptr;
    }
    // "[ROOT\A\B]" leaves the path "A\B"; a line with the root name alone gives the empty path,
    // which is the root node itself.
    const std::optional<QStringList> path =
        splitRegistryPath(slash < 0 ? QString() : inner.sliced(slash + 1).toString());
    return path ? &tree.findOrCreate(*path) : nullptr;
}

QString quoted(const QString& text) {
    QString escaped = text;
    // Backslashes must be doubled before quotes are escaped. In the other order the backslash
    // added before a quote would be doubled too, and readQuoted would end the string at that
    // quote.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

QByteArray hexList(const QByteArray& bytes) {
    return bytes.toHex(',');
}

QByteArray formatValue(const RegistryValue& value) {
    QByteArray line = value.name.isEmpty() ? QByteArray("@") : quoted(value.name).toUtf8();
    line += '=';
    switch (value.type) {
        case RegistryValueType::String:
            if (fitsOnOneLine(value.text)) {
                line += quoted(value.text).toUtf8();
            } else {
                // The final zero is what fromHex looks for to make this a string again: "a", a
                // line feed and "b" become hex(1):61,0a,62,00.
                line += "hex(1):" + hexList(value.text.toUtf8() + '\0');
            }
            break;
        case RegistryValueType::Number:
            // Padded to eight digits, so 255 is written as dword:000000ff.
            line += "dword:" + QByteArray::number(value.number, 16).rightJustified(8, '0');
            break;
        case RegistryValueType::Other:
            line += value.rawType == kTypeBinary
                        ? QByteArray("hex:")
                        : "hex(" + QByteArray::number(value.rawType, 16) + "):";
            line += hexList(value.bytes);
            break;
    }
    return line + '\n';
}

void formatKey(const RegistryNode& node, const QString& path, bool isRoot, QByteArray& out) {
    // A root without values gets no line of its own, but its sub-keys are still written below. Any
    // other key is written even when empty, or it would be lost on the next reading.
    if (!isRoot || !node.values().empty()) {
        out += '[' + path.toUtf8() + "]\n";
        for (const RegistryValue& value : node.values()) {
            out += formatValue(value);
        }
        out += '\n';
    }
    for (const RegistryNode& sub : node.subKeys()) {
        formatKey(sub, path + u'\\' + sub.name(), false, out);
    }
}

// Joins the lines that end in "\" (long hex lists) with the next line.
QStringList logicalLines(const QString& text, std::vector<int>& lineNumbers) {
    QStringList lines;
    const QStringList raw = text.split(u'\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QString line = raw[i];
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        lineNumbers.push_back(static_cast<int>(i + 1));
        const QStringView start = trimBlanks(line);
        // Comments and key lines are not continued, so a comment that ends in "\" does not swallow
        // the line after it.
        if (!start.startsWith(u';') && !start.startsWith(u'[')) {
            while (trimBlanks(line).endsWith(u'\\') && i + 1 < raw.size()) {
                // Blanks around the join are dropped: "hex:01,\" followed by "  02" becomes
                // "hex:01,02". A "\" on the last line has nothing to join and stays.
                line = trimBlanks(line).chopped(1).toString();
                QString next = raw[++i];
                if (next.endsWith(u'\r')) {
                    next.chop(1);
                }
                line += trimBlanks(next);
            }
        }
        lines.append(line);
    }
    return lines;
}

}  // namespace

std::optional<RegistryNode> parseRegFile(const QByteArray& text, RegistryRoot root,
                                         QString* problem) {
    // Line number 0 marks a failure that belongs to no single line; the message then goes out
    // without a number.
    auto fail = [&](int lineNumber, const char* what) -> std::optional<RegistryNode> {
        if (problem != nullptr) {
            *problem =
                lineNumber > 0
                    ? QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1StringView(what))
                    : QString::fromLatin1(what);
        }
        return std::nullopt;
    };

    RegistryNode tree(registryRootName(root));
    // Stateless makes a character cut off at the end of the text an error instead of the start of
    // more input. A byte order mark at the beginning is dropped, so the header still matches.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(text);
    if (decoder.hasError()) {
        return fail(0, "not UTF-8 text");
    }
    if (decoded.trimmed().isEmpty()) {
        return tree;
    }

    std::vector<int> lineNumbers;
    const QStringList lines = logicalLines(decoded, lineNumbers);
    bool headerSeen = false;
    RegistryNode* key = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = trimBlanks(lines[i]);
        const int lineNumber = lineNumbers[static_cast<size_t>(i)];
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (!headerSeen) {
            // Blank lines and comments may come before the header, but the header itself must
            // match in letter case.
            if (line != u"REGEDIT4") {
                return fail(lineNumber, "the file does not start with REGEDIT4");
            }
            headerSeen = true;
        } else if (line.startsWith(u'[')) {
            // The pointer leads into `tree` and is replaced at each key line, the only place where
            // this loop adds nodes.
            key = parseKeyLine(line, root, tree);
            if (key == nullptr) {
                return fail(lineNumber, "not a key of this root");
            }
        } else {
            // A value line above the first key line has no node to go to and fails like a
            // malformed one.
            std::optional<RegistryValue> value =
                key != nullptr ? parseValueLine(line) : std::nullopt;
            if (!value) {
                return fail(lineNumber, "not a value line");
            }
            key->setValue(std::move(*value));
        }
    }
    // Text with nothing but comments is refused here, while blank text was accepted above as an
    // empty tree.
    if (!headerSeen) {
        return fail(0, "the file does not start with REGEDIT4");
    }
    return tree;
}

QByteArray formatRegFile(const RegistryNode& tree, RegistryRoot root) {
    QByteArray out = "REGEDIT4\n\n";
    formatKey(tree, registryRootName(root), true, out);
    return out;
}

}  // namespace platform
