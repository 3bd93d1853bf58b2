// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/profile_text.h"

#include <QStringDecoder>

namespace platform {
namespace {

// Holds an INI text as raw byte lines and parses them afresh at each lookup, so that an edit
// replaces or inserts single lines and leaves the others byte for byte. The constructor splits the
// bytes and notes the line-end style, findSection finds the lines of a section for both value and
// setValue, and bytes joins everything again. Lines that cannot be decoded or understood are kept
// too.
enum class LineKind {
    Blank,
    Section,      // "[name]"
    BadSection,   // a "[" line without "]", or not UTF-8: its keys are out of reach
    Entry,        // "key=value"
    Other,        // any other line
    Undecodable,  // not UTF-8
};

struct Line {
    LineKind kind = LineKind::Blank;
    QString name;   // section name or key, blanks removed
    QString value;  // the value as it stands, blanks removed
    QString text;   // the whole line, blanks removed
};

// "\r" counts as blank, so the end of a CRLF line disappears in parsing. "\n" cannot occur, as the
// text was split at it.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode())) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1].unicode())) {
        --end;
    }
    return text.sliced(begin, end - begin).toString();
}

Line parseLine(const QByteArray& raw) {
    Line line;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(raw);
    // Looked up in the raw bytes, so that a "[" line that is not UTF-8 still ends the section
    // above it.
    const bool header = raw.trimmed().startsWith('[');
    if (decoder.hasError()) {
        line.kind = header ? LineKind::BadSection : LineKind::Undecodable;
        return line;
    }
    line.text = trimBlanks(decoded);
    if (line.text.isEmpty()) {
        return line;
    }
    if (header) {
        const qsizetype close = line.text.indexOf(u']');
        line.kind = close < 0 ? LineKind::BadSection : LineKind::Section;
        // In "[ab]" the "]" is at 3, so two characters from position 1 are taken. Without a "]"
        // the index is -1 and the length is held at 0.
        line.name = trimBlanks(QStringView(line.text).sliced(1, std::max<qsizetype>(close - 1, 0)));
        return line;
    }
    // The first "=" divides the line: "a=b=c" is key "a" with value "b=c".
    const qsizetype equals = line.text.indexOf(u'=');
    if (equals < 0) {
        line.kind = LineKind::Other;
        return line;
    }
    line.kind = LineKind::Entry;
    line.name = trimBlanks(QStringView(line.text).first(equals));
    line.value = trimBlanks(QStringView(line.text).sliced(equals + 1));
    return line;
}

bool isQuotedBy(QStringView value, QChar quote) {
    // The length test keeps a single quote character from counting as both ends.
    return value.size() >= 2 && value.front() == quote && value.back() == quote;
}

bool isQuoted(QStringView value) {
    return isQuotedBy(value, u'"') || isQuotedBy(value, u'\'');
}

bool holdsLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value as written, so that reading it gives it back unchanged.
QString encodedValue(const QString& value) {
    // Reading trims blanks and drops one pair of quotes. A value with outer blanks, or one already
    // in quotes, therefore gets an extra pair: 'a' is stored as "'a'" and reads back as 'a'.
    const bool loosesBlanks = trimBlanks(value).size() != value.size();
    return loosesBlanks || isQuoted(value) ? u'"' + value + u'"' : value;
}

}  // namespace

ProfileText::ProfileText(const QByteArray& bytes) {
    // Splitting empty bytes would give one empty line; an empty text has none.
    if (bytes.isEmpty()) {
        return;
    }
    for (const QByteArray& line : bytes.split('\n')) {
        lines_.push_back(line);
    }
    finalLineEnd_ = bytes.endsWith('\n');
    // "a\n" splits into "a" and an empty rest, which is no line of its own; finalLineEnd_
    // remembers the "\n" instead.
    if (finalLineEnd_) {
        lines_.pop_back();
    }
    // The first line decides which line end new lines get; existing lines keep their own.
    crlf_ = bytes.contains('\n') && lines_.front().endsWith('\r');
}

std::optional<ProfileText::Range> ProfileText::findSection(QStringView name) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line header = parseLine(lines_[i]);
        if (header.kind != LineKind::Section || !sameName(header.name, name)) {
            continue;
        }
        // The range runs from the header up to, but not including, `end`, which follows the last
        // line that is not blank. For "[a]", "x=1", "", "[b]" it is 0 to 2, so a new key lands
        // above the blank line. Only the first section of a name is found.
        Range range{i, i + 1};
        for (size_t j = i + 1; j < lines_.size(); ++j) {
            const LineKind kind = parseLine(lines_[j]).kind;
            if (kind == LineKind::Section || kind == LineKind::BadSection) {
                break;
            }
            if (kind != LineKind::Blank) {
                range.end = j + 1;
            }
        }
        return range;
    }
    return std::nullopt;
}

std::optional<QString> ProfileText::value(QStringView section, QStringView key) const {
    const std::optional<Range> range = findSection(section);
    if (!range) {
        return std::nullopt;
    }
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const Line line = parseLine(lines_[i]);
        if (line.kind == LineKind::Entry && sameName(line.name, key)) {
            return isQuoted(line.value) ? line.value.mid(1, line.value.size() - 2) : line.value;
        }
    }
    return std::nullopt;
}

size_t ProfileText::insertSection(const QString& name) {
    // A blank line sets the new section apart, unless the text is empty or already ends with one.
    if (!lines_.empty() && parseLine(lines_.back()).kind != LineKind::Blank) {
        lines_.push_back(newLine({}));
    }
    lines_.push_back(newLine(u'[' + name + u']'));
    finalLineEnd_ = true;
    return lines_.size() - 1;
}

bool ProfileText::setValue(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    // Refused before any line changes. Such names would not read back: key "a=b" would become key
    // "a", and a key starting with "[" would be taken for a header.
    if (sectionName.isEmpty() || sectionName.contains(u']') || holdsLineBreak(sectionName) ||
        keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[') ||
        holdsLineBreak(keyName) || holdsLineBreak(value)) {
        return false;
    }
    std::optional<Range> range = findSection(sectionName);
    if (!range) {
        const size_t header = insertSection(sectionName);
        range = Range{header, header + 1};
    }
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const Line line = parseLine(lines_[i]);
        if (line.kind == LineKind::Entry && sameName(line.name, keyName)) {
            // line.name keeps the key's spelling in the file, which may differ in letter case from
            // keyName.
            lines_[i] = newLine(line.name + u'=' + encodedValue(value));
            return true;
        }
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(range->end),
                  newLine(keyName + u'=' + encodedValue(value)));
    // The size already counts the inserted line, so equality means it is now the last one: with
    // two lines and end 2, the size becomes 3.
    if (range->end == lines_.size() - 1) {
        finalLineEnd_ = true;
    }
    return true;
}

QByteArray ProfileText::newLine(const QString& text) const {
    // Only the "\r" is added here; bytes() supplies the "\n".
    return text.toUtf8() + (crlf_ ? "\r" : "");
}

QByteArray ProfileText::bytes() const {
    QByteArray out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (i + 1 < lines_.size() || finalLineEnd_) {
            out += '\n';
        }
    }
    return out;
}

}  // namespace platform
