// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/metadata/xmp_text.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace kobaru {
namespace {

// Edits an XMP packet as text, using an XML parser only to learn where things stand. parse splits
// off trailing NULs and has locate record the text range of each simple property; lookups and
// edits then work on those ranges through matching. The ranges are plain offsets into text_, so
// setValue and remove run locate again after a change.
bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// An attribute as written in a start tag.
struct WrittenAttribute {
    QStringView qualifiedName;
    qsizetype valueBegin;
    qsizetype valueEnd;
    qsizetype wholeBegin;  // with the white space before it
    qsizetype wholeEnd;
};

// The attributes of the start tag text[begin, end), in their order; the
// parser has found the tag well-formed.
std::vector<WrittenAttribute> attributesOfTag(const QString& text, qsizetype begin,
                                              qsizetype end) {
    std::vector<WrittenAttribute> found;
    qsizetype i = begin + 1;
    while (i < end && !isSpace(text[i]) && text[i] != u'/' && text[i] != u'>') {
        ++i;  // the element's name
    }
    while (i < end) {
        // Taken before the white space is skipped, so that removing the attribute also removes its
        // separator and the tag stays well-formed.
        const qsizetype wholeBegin = i;
        while (i < end && isSpace(text[i])) {
            ++i;
        }
        if (i >= end || text[i] == u'/' || text[i] == u'>') {
            break;
        }
        const qsizetype nameBegin = i;
        while (i < end && !isSpace(text[i]) && text[i] != u'=') {
            ++i;
        }
        const QStringView name = QStringView(text).sliced(nameBegin, i - nameBegin);
        while (i < end && (isSpace(text[i]) || text[i] == u'=')) {
            ++i;
        }
        if (i >= end) {
            break;
        }
        // Either quote character may open the value, and the value runs to the next one of the
        // same kind; the other kind may stand inside it.
        const QChar quote = text[i];
        const qsizetype valueBegin = i + 1;
        const qsizetype valueEnd = text.indexOf(quote, valueBegin);
        if (valueEnd < 0 || valueEnd >= end) {
            break;
        }
        i = valueEnd + 1;
        found.push_back({name, valueBegin, valueEnd, wholeBegin, i});
    }
    return found;
}

}  // namespace

std::optional<XmpText> XmpText::parse(QByteArrayView packet) {
    qsizetype textSize = packet.size();
    while (textSize > 0 && packet[textSize - 1] == '\0') {
        --textSize;
    }
    const QByteArrayView textBytes = packet.first(textSize);
    QString text = QString::fromUtf8(textBytes);
    // Invalid bytes decode to replacement characters and encode differently, so the comparison
    // catches them. It also ensures that an unedited packet comes back from bytes() exactly.
    if (text.toUtf8() != textBytes) {
        return std::nullopt;  // not UTF-8, or not back to the same bytes
    }
    XmpText xmp(std::move(text), packet.sliced(textSize).toByteArray());
    if (!xmp.locate()) {
        return std::nullopt;
    }
    return xmp;
}

// Walks the tags with a stack of open elements. Attributes are recorded at the start tag, elements
// at their end tag and only if no child element appeared in between. Answers false when the text
// is not well-formed or a tag is not found where the parser reports it.
bool XmpText::locate() {
    properties_.clear();
    struct Open {
        Property property;
        bool onlyText;
        bool empty;  // written <a/>
    };
    std::vector<Open> open;
    QXmlStreamReader reader(text_);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token != QXmlStreamReader::StartElement && token != QXmlStreamReader::EndElement) {
            continue;
        }
        // The parser stands right after the tag's '>'; a tag holds no other
        // '<' (not even in attribute values), so it starts at the last one.
        const auto end = static_cast<qsizetype>(reader.characterOffset());
        const qsizetype begin = end > 0 ? text_.lastIndexOf(u'<', end - 1) : -1;
        if (begin < 0 || end > text_.size() || text_[end - 1] != u'>') {
            return false;  // the parser's offsets are not where the tag is
        }
        if (token == QXmlStreamReader::StartElement) {
            const auto written = attributesOfTag(text_, begin, end);
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                // The reader gives namespace and name but no position, so its attributes are
                // paired with the written ones by qualified name, prefix included.
                const auto it = std::find_if(written.begin(), written.end(), [&](const auto& w) {
                    return w.qualifiedName == attribute.qualifiedName();
                });
                if (it != written.end()) {
                    properties_.push_back({attribute.namespaceUri().toString(),
                                           attribute.name().toString(), it->valueBegin,
                                           it->valueEnd, it->wholeBegin, it->wholeEnd});
                }
            }
            // A child makes the parent a structure rather than a simple property, so the parent
            // will not be recorded.
            if (!open.empty()) {
                open.back().onlyText = false;
            }
            // Both value offsets start right after the tag and wholeEnd at its '>'; the end tag
            // moves valueEnd and wholeEnd. In `<a>6</a>` the value becomes [3, 4) and the whole
            // [0, 8).
            open.push_back({{reader.namespaceUri().toString(), reader.name().toString(), end, end,
                             begin, end},
                            true, end >= 2 && text_[end - 2] == u'/'});
        } else if (!open.empty()) {
            Open element = std::move(open.back());
            open.pop_back();
            // The parser reports an end for `<a/>` too, at the same position. Such an element has
            // no room for a value between two tags, so it is left out.
            if (element.onlyText && !element.empty) {
                element.property.valueEnd = begin;
                element.property.wholeEnd = end;
                properties_.push_back(std::move(element.property));
            }
        }
    }
    return !reader.hasError();
}

std::vector<XmpText::Property> XmpText::matching(QStringView namespaceUri,
                                                 QStringView name) const {
    std::vector<Property> found;
    for (const Property& property : properties_) {
        if (property.namespaceUri == namespaceUri && property.name == name) {
            found.push_back(property);
        }
    }
    // Recording order is not text order: in `<a b="1">2</a>` the attribute comes first although
    // the element begins earlier. value needs the first in the text, and the edits need ascending
    // positions.
    std::sort(found.begin(), found.end(),
              [](const Property& a, const Property& b) { return a.wholeBegin < b.wholeBegin; });
    return found;
}

std::optional<QString> XmpText::value(QStringView namespaceUri, QStringView name) const {
    const auto found = matching(namespaceUri, name);
    if (found.empty()) {
        return std::nullopt;
    }
    const Property& first = found.front();
    // This is the source text between the offsets, so entity references stay undecoded.
    return text_.mid(first.valueBegin, first.valueEnd - first.valueBegin).trimmed();
}

void XmpText::setValue(QStringView namespaceUri, QStringView name, const QString& value) {
    const auto found = matching(namespaceUri, name);
    // From the last to the first, because a replacement shifts everything behind it. With matches
    // at 100 and 200, changing the one at 200 leaves 100 valid; the other way round, 200 would be
    // off by the difference in length.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        text_.replace(it->valueBegin, it->valueEnd - it->valueBegin, value);
    }
    if (!found.empty()) {
        locate();
    }
}

void XmpText::remove(QStringView namespaceUri, QStringView name) {
    const auto found = matching(namespaceUri, name);
    // Back to front for the same reason as in setValue.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        text_.remove(it->wholeBegin, it->wholeEnd - it->wholeBegin);
    }
    if (!found.empty()) {
        locate();
    }
}

qsizetype XmpText::trimPadding(qsizetype count) {
    const qsizetype end = text_.lastIndexOf(u"<?xpacket end");
    if (end < 0) {
        return 0;
    }
    qsizetype begin = end;
    // Stops at the count, at the first character that is not white space, or at the start of the
    // text. With 100 spaces and a count of 300, 100 are removed and returned. Each is one byte in
    // UTF-8, so the answer is also the number of bytes saved.
    while (begin > 0 && end - begin < count && isSpace(text_[begin - 1])) {
        --begin;
    }
    text_.remove(begin, end - begin);
    return end - begin;
}

}  // namespace kobaru
