// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An XMP packet kept as the text it came as: its simple properties are found
// by namespace and name and changed or removed where they stand, so every
// other byte of the packet stays as it was (no toolkit rewrites the packet:
// a duplicate property, an unusual namespace or its padding come through).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace kobaru {

inline constexpr QStringView kXmpTiffNamespace = u"http://ns.adobe.com/tiff/1.0/";
inline constexpr QStringView kXmpExifNamespace = u"http://ns.adobe.com/exif/1.0/";
inline constexpr QStringView kXmpNoteNamespace = u"http://ns.adobe.com/xmp/note/";

class XmpText {
  public:
    // Nothing when `packet` is not well-formed XML in UTF-8.
    static std::optional<XmpText> parse(QByteArrayView packet);

    // The text of the first simple property `name` of `namespaceUri`
    // (written as an attribute or as an element holding only text).
    std::optional<QString> value(QStringView namespaceUri, QStringView name) const;

    // Sets every such property that is there; adds none. `value` is plain
    // text without markup characters (a number).
    void setValue(QStringView namespaceUri, QStringView name, const QString& value);

    // Takes every such property out.
    void remove(QStringView namespaceUri, QStringView name);

    // Shortens the padding (the white space before the closing
    // <?xpacket end ...?>) by up to `count` characters; answers how many.
    qsizetype trimPadding(qsizetype count);

    QByteArray bytes() const { return text_.toUtf8() + trailingNuls_; }

  private:
    // One property in the text: where its value stands and where the whole
    // of it (the attribute with its leading space, or the element) stands.
    struct Property {
        QString namespaceUri;
        QString name;
        qsizetype valueBegin;
        qsizetype valueEnd;
        qsizetype wholeBegin;
        qsizetype wholeEnd;
    };

    XmpText(QString text, QByteArray trailingNuls)
        : text_(std::move(text)), trailingNuls_(std::move(trailingNuls)) {}
    bool locate();
    std::vector<Property> matching(QStringView namespaceUri, QStringView name) const;

    QString text_;
    // Some writers end the packet with a NUL, which is no XML: kept aside.
    QByteArray trailingNuls_;
    std::vector<Property> properties_;
};

}  // namespace kobaru
