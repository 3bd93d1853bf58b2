// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/native_path.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// Builds the expected text for undecodable bytes: byte b becomes the lone low surrogate U+DC00 +
// b, so 0x83 gives U+DC83. Valid UTF-8 never decodes to a lone surrogate, so an escape cannot be
// confused with real text.
QString escaped(std::initializer_list<unsigned char> bytes) {
    QString text;
    for (const unsigned char b : bytes) {
        text.append(QChar(static_cast<char16_t>(0xDC00 + b)));
    }
    return text;
}

// Every byte string comes back byte for byte; valid UTF-8 decodes as usual
// and every byte of an invalid sequence becomes its escape.
TEST(NativePath, EveryByteStringRoundTrips) {
    // The Shift-JIS row holds a plain J because 0x4A is ASCII even inside a two-byte character.
    // Overlong C0 AF must not decode to "/", or it would come back as the single byte 2F. ED B2 80
    // would decode to U+DC80, which is itself the escape for byte 80, so its three bytes are
    // escaped one by one.
    const struct {
        const char* what;
        QByteArray bytes;
        QString decoded;
    } cases[] = {
        {"ASCII", "/tmp/a.jpg", QStringLiteral("/tmp/a.jpg")},
        {"empty", "", QString()},
        {"valid 2, 3 and 4 bytes", "\xC3\xA9\xE5\x86\x99\xF0\x9F\x93\xB7", QStringLiteral("é写📷")},
        {"Shift-JIS name", "\x83\x4A\x83\x81\x83\x89.jpg",
         escaped({0x83}) + u'J' + escaped({0x83, 0x81, 0x83, 0x89}) + QStringLiteral(".jpg")},
        {"lone continuation bytes",
         "a\x80\xBF"
         "b",
         u'a' + escaped({0x80, 0xBF}) + u'b'},
        {"truncated sequences",
         "\xE5\x86"
         "x\xF0\x9F\x93",
         escaped({0xE5, 0x86}) + u'x' + escaped({0xF0, 0x9F, 0x93})},
        {"truncated at the end", "x\xC3", u'x' + escaped({0xC3})},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF\xC1\xBF",
         escaped({0xC0, 0xAF, 0xE0, 0x80, 0xAF, 0xC1, 0xBF})},
        {"encoded surrogates", "\xED\xA0\x80\xED\xB2\x80",
         escaped({0xED, 0xA0, 0x80, 0xED, 0xB2, 0x80})},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", escaped({0xF4, 0x90, 0x80, 0x80})},
        {"0xFF and 0xFE", "\xFF\xFE", escaped({0xFF, 0xFE})},
        {"NUL-free mix", "\xE3\x81\x82\xFF\xE3\x81\x82",
         QStringLiteral("あ") + escaped({0xFF}) + QStringLiteral("あ")},
    };
    for (const auto& c : cases) {
        const QString decoded = pathFromNative(c.bytes);
        // The exact text is pinned before the round trip, since two functions sharing the same
        // mistake would still undo each other.
        EXPECT_EQ(decoded, c.decoded) << c.what;
        EXPECT_EQ(nativePath(decoded), c.bytes) << c.what;
    }
}

TEST(NativePath, EverySingleAndDoubleByteRoundTrips) {
    // Starts at 1 because a NUL cannot occur in a Linux path.
    for (int first = 1; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            QByteArray bytes(1, static_cast<char>(first));
            // A second value of 0 stands for "no second byte", so this loop covers 255 one-byte
            // strings and 255 * 255 = 65025 two-byte ones.
            if (second > 0) {
                bytes.append(static_cast<char>(second));
            }
            ASSERT_EQ(nativePath(pathFromNative(bytes)), bytes) << bytes.toHex().toStdString();
        }
    }
}

TEST(NativePath, TextThatNoNameHoldsIsWrittenAsUtf8OrReplaced) {
    EXPECT_EQ(nativePath(QStringLiteral("写真/x.jpg")),
              QByteArray("\xE5\x86\x99\xE7\x9C\x9F/x.jpg"));
    // A lone surrogate that is no escape (it never comes from a name).
    EXPECT_EQ(nativePath(QString(QChar(char16_t(0xD800)))), QByteArray("\xEF\xBF\xBD"));
    // In the low surrogate range, yet still no escape: 0x10 is ASCII, which decodes as itself, so
    // U+DC10 is written as U+FFFD (EF BF BD).
    EXPECT_EQ(nativePath(QString(QChar(char16_t(0xDC10)))), QByteArray("\xEF\xBF\xBD"));
}

// What would steer a terminal or a line is written out; the rest, any
// script and emoji included, stays as it is.
TEST(NativePath, DisplayWritesOutBytesAndControlsAndKeepsTheRest) {
    const std::pair<QByteArray, QString> cases[] = {
        {"\x83\x4A\x83\x81\xF0\x9F\x93\xB7.jpg", u"\\x83J\\x83\\x81📷.jpg"_s},
        {"/写真/a.jpg", u"/写真/a.jpg"_s},
        {"IMG_1.jpg\r", u"IMG_1.jpg\\r"_s},
        {"a\tb\nc", u"a\\tb\\nc"_s},
        {"\x1b[31mred\x1b[0m.jpg", u"\\x1b[31mred\\x1b[0m.jpg"_s},
        {"\x01\x7f", u"\\x01\\x7f"_s},
        {"c1\xC2\x9B" "2J.jpg", u"c1\\u009b2J.jpg"_s},              // CSI as one character
        {"gpj\xE2\x80\xAE.exe", u"gpj\\u202e.exe"_s},            // right-to-left override
        {"line\xE2\x80\xA8two", u"line\\u2028two"_s},
        {"C:\\old\\x1b.jpg", u"C:\\old\\x1b.jpg"_s},          // a backslash stays
        {"é\xC3", u"é\\xc3"_s},                                    // a cut sequence
    };
    for (const auto& [bytes, shown] : cases) {
        EXPECT_EQ(displayPath(pathFromNative(bytes)), shown) << bytes.toHex().toStdString();
    }
    // A lone surrogate that is no escape never comes from a name.
    EXPECT_EQ(displayPath(QString(QChar(char16_t(0xD800)))), u"\uFFFD"_s);
}

TEST(NativePath, FileUrlsAndArgumentsKeepTheirBytes) {
    // %83 is not valid UTF-8, so the path has to be taken from the percent-decoded bytes; %4A and
    // %20 become "J" and a space.
    EXPECT_EQ(nativePath(pathFromFileUrl(QUrl::fromEncoded("file:///tmp/%83%4A%20x.jpg"))),
              QByteArray("/tmp/\x83J x.jpg"));
    EXPECT_EQ(pathFromFileUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/写真.jpg"))),
              QStringLiteral("/tmp/写真.jpg"));
    const char* argv[] = {"program", "\x83\x4A.jpg", "-o"};
    const QStringList arguments = argumentsFromNative(3, argv);
    // Three entries go in and two come out: the program name is dropped, while "-o" is passed on
    // like any other argument.
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(nativePath(arguments[0]), QByteArray("\x83\x4A.jpg"));
    EXPECT_EQ(arguments[1], QStringLiteral("-o"));
}

}  // namespace
}  // namespace platform
