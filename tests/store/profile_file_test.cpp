// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/profile_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

// Drives ProfileFile against a real file in a temporary folder and compares either the values it
// returns or the bytes it leaves on disk. GoogleTest builds a new fixture per test, so data.ini is
// absent until put() or a write makes it, and bytes() reads it back without going through the
// class under test. The two reading tests share one deliberately awkward text. The writing tests
// compare the whole file, so a change to a neighbouring line shows up too.
class ProfileFileTest : public ::testing::Test {
  protected:
    // WriteOnly truncates, so this replaces the whole file. The QFile flushes and closes on
    // leaving the function, so a lookup made afterwards sees all the bytes.
    void put(const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker text keeps a missing file apart from an empty one.
    QByteArray bytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    // Must stay ahead of path and profile, whose initialisers build on it; the folder is removed
    // after both are gone.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("data.ini"));
    // Built before the file exists, so lookups must find what put() writes later.
    ProfileFile profile{path};
};

// Order matters here: the second [Files] and the unclosed [Broken come after the first section of
// that name, so their keys 9 and 0 must stay out of reach. Three lines from [Group] on end in CR
// LF, and the CR must not end up in the value.
const QByteArray kTrickyFile =
    "; a comment\n"
    "stray=before any section\n"
    "[Options]\n"
    "  UninstallKey =  Kobaru 1.0 \t\n"
    "[ files ]\n"
    "0=\"/opt/kobaru/kobaru\"\n"
    "1='/opt/kobaru/with space '\n"
    "2=  /opt/kobaru/help/  \n"
    "3=\"unbalanced\n"
    "4=\"mixed'\n"
    "5=\xff\xfe not UTF-8\n"
    "a line without equals\n"
    "\tKey With Spaces\t=\tvalue\t\n"
    "empty=\n"
    "dup=first\n"
    "dup=second\n"
    "[Files]\n"
    "9=in the second section of that name\n"
    "[Broken\n"
    "0=belongs to no section\n"
    "[Group]\r\n"
    "CommonGroup=1\r\n"
    "0=Kobaru\r\n"
    "Neg= -7\n"
    "Plus=+8\n"
    "Hex=0x10\n"
    "Junk=12ab\n"
    "Huge=99999999999\n"
    "Min=-2147483648\n";

TEST_F(ProfileFileTest, LooksUpLikeTheWindowsFunctions) {
    put(kTrickyFile);
    // Occurs nowhere in the file, so a failed lookup cannot be taken for an empty value.
    const QString none = QStringLiteral("<default>");
    // Blanks go first, then one matching pair of quotes, so '/opt/kobaru/with space ' keeps its
    // inner blank while "mixed' stays whole. The first of two equal keys or sections wins. Key 5
    // exists, but its bytes are not valid UTF-8, so it gives the default.
    const struct {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"Options", "uninstallkey", QStringLiteral("Kobaru 1.0")},
        {"FILES", "0", QStringLiteral("/opt/kobaru/kobaru")},
        {"files", "1", QStringLiteral("/opt/kobaru/with space ")},
        {"files", "2", QStringLiteral("/opt/kobaru/help/")},
        {"files", "3", QStringLiteral("\"unbalanced")},
        {"files", "4", QStringLiteral("\"mixed'")},
        {"files", "5", none},
        {"files", "key with spaces", QStringLiteral("value")},
        {"files", "empty", QString()},
        {"files", "dup", QStringLiteral("first")},
        {"files", "9", none},
        {"files", "a line without equals", none},
        {"Broken", "0", none},
        {"Group", "0", QStringLiteral("Kobaru")},
        {"", "stray", none},
        {"Missing", "0", none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(profile.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), none),
                  c.expected)
            << c.section << "/" << c.key;
    }
}

TEST_F(ProfileFileTest, ReadsIntegersWithTheirDefault) {
    put(kTrickyFile);
    // Reading stops at the first character that is no digit: 12ab gives 12, and 0x10 gives 0.
    // 99999999999 does not fit an int and gives the default, while the lowest int is still
    // accepted.
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"CommonGroup", 1},
        {"Neg", -7},
        {"Plus", 8},
        {"Hex", 0},
        {"Junk", 12},
        {"Huge", -1},
        {"Min", std::numeric_limits<int>::min()},
        {"Missing", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(profile.readInteger(QStringLiteral("Group"), QString::fromUtf8(c.key), -1),
                  c.expected)
            << c.key;
    }
    // No digits at all means the default, unlike Hex, whose leading 0 counts as a number.
    EXPECT_EQ(profile.readInteger(QStringLiteral("files"), QStringLiteral("empty"), -1), -1);
}

TEST_F(ProfileFileTest, MissingFileGivesDefaultsAndIsCreatedByAWrite) {
    EXPECT_EQ(profile.readString(QStringLiteral("General"), QStringLiteral("UninstFile"),
                                 QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(
        profile.readInteger(QStringLiteral("General"), QStringLiteral("UninstSrcProcess"), -1), -1);

    // The first write has to create both the file and the section; the second finds the section
    // and adds its line below.
    ASSERT_TRUE(profile.writeString(QStringLiteral("General"), QStringLiteral("UninstFile"),
                                    QStringLiteral("/opt/kobaru/qbuninst")));
    ASSERT_TRUE(profile.writeString(QStringLiteral("General"), QStringLiteral("UninstSrcProcess"),
                                    QStringLiteral("4242")));
    EXPECT_EQ(bytes(), "[General]\nUninstFile=/opt/kobaru/qbuninst\nUninstSrcProcess=4242\n");
}

TEST_F(ProfileFileTest, WritesTouchOnlyTheirLines) {
    const QByteArray before =
        "; installed by hand\r\n"
        "[Options]\r\n"
        "uninstallkey = old\r\n"
        "junk line\r\n"
        "\r\n"
        "[Files]\r\n"
        "0=/a\r\n";
    put(before);
    // Matches uninstallkey despite the case. The line keeps the file's spelling of the key but
    // loses the blanks around the equals sign.
    ASSERT_TRUE(profile.writeString(QStringLiteral("OPTIONS"), QStringLiteral("UninstallKey"),
                                    QStringLiteral("new")));
    // A new key goes below the last line of its section that is not blank, so the blank line still
    // separates it from [Files].
    ASSERT_TRUE(profile.writeString(QStringLiteral("options"), QStringLiteral("Extra"),
                                    QStringLiteral("x")));
    // A missing section is added at the end after a blank line, with the CR LF the file already
    // uses.
    ASSERT_TRUE(profile.writeString(QStringLiteral("General"), QStringLiteral("UninstFile"),
                                    QStringLiteral("/b")));
    EXPECT_EQ(bytes(),
              "; installed by hand\r\n"
              "[Options]\r\n"
              "uninstallkey=new\r\n"
              "junk line\r\n"
              "Extra=x\r\n"
              "\r\n"
              "[Files]\r\n"
              "0=/a\r\n"
              "\r\n"
              "[General]\r\n"
              "UninstFile=/b\r\n");
}

TEST_F(ProfileFileTest, ValuesReadBackAsWrittenWithoutLimit) {
    // Reading trims blanks and strips a pair of quotes, so the writer has to protect values that
    // start or end with them.
    const QString values[] = {
        QStringLiteral(" leading blank"),
        QStringLiteral("trailing blank "),
        QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral("a=b=c"),
        QStringLiteral("/ホーム/写真/"),
        QString(),
        QStringLiteral("/long/") + QString(1000, u'x'),
    };
    for (const QString& value : values) {
        ASSERT_TRUE(profile.writeString(QStringLiteral("Files"), QStringLiteral("0"), value));
        EXPECT_EQ(profile.readString(QStringLiteral("Files"), QStringLiteral("0")), value);
    }
}

TEST_F(ProfileFileTest, RefusesWhatALineCannotHold) {
    put("[Files]\n0=/a\n");
    // A line break would start a second line, a ] would end the section name early, and a key [0]
    // would look like a section header. Key a=b with value x would be stored as a=b=x and read
    // back as key a.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Files", "0", "two\nlines"}, {"Files", "a=b", "x"}, {"Fi]les", "0", "x"},
        {"Files", "", "x"},           {"", "0", "x"},        {"Files", "[0]", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(profile.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                         QString::fromUtf8(c.value)))
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(bytes(), "[Files]\n0=/a\n");

    // A refused write must not leave a new, empty file behind either.
    ProfileFile absent(dir.filePath(QStringLiteral("absent.ini")));
    EXPECT_FALSE(
        absent.writeString(QStringLiteral("Files"), QStringLiteral("0"), QStringLiteral("a\nb")));
    EXPECT_FALSE(QFile::exists(absent.path()));
}

}  // namespace
}  // namespace platform
