// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/reg_file_format.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks the text form of the registry in both directions: parseRegFile turns bytes into a tree of
// keys with typed values, and formatRegFile turns such a tree back into text. The first test takes
// lenient, hand-written input through the tree to text and back to an equal tree. The others cover
// input with nothing in it and input that must be refused with a reason. The valueAt() helper
// splits a key path at its backslashes and gives null when the tree has no such key.
const RegistryValue* valueAt(const RegistryNode& tree, const char* key, const char* name) {
    const RegistryNode* node = tree.find(QString::fromUtf8(key).split(u'\\', Qt::SkipEmptyParts));
    return node != nullptr ? node->value(QString::fromUtf8(name)) : nullptr;
}

TEST(RegFileFormat, ReadsWhatAPersonMightWrite) {
    const QByteArray text =
        "\xEF\xBB\xBFREGEDIT4\r\n"
        "; written by hand\r\n"
        "\r\n"
        "[hkey_current_user\\Software\\Tessaline\\Kobaru]\r\n"
        "@=\"default\"\r\n"
        "\"LoadFolder\" = \"C:\\Photos\\写真\"\r\n"
        "\"Quoted\"=\"say \\\"hi\\\" \\\\ bye\"\r\n"
        "\"Top\"=dword:0000002A\r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "  ff\r\n"
        "\"Expand\"=hex(2):41,00\r\n"
        "\"Lines\"=hex(1):61,0a,62,00\r\n"
        "\"Four\"=hex(4):01,00,00,00\r\n"
        "[HKEY_CURRENT_USER\\Software\\Tessaline\\Kobaru\\Empty]\r\n";
    QString problem;
    const std::optional<RegistryNode> tree =
        parseRegFile(text, RegistryRoot::CurrentUser, &problem);
    // Stops the test here, as the lines below dereference the tree.
    ASSERT_TRUE(tree) << problem.toStdString();
    const char* key = "Software\\Tessaline\\Kobaru";

    EXPECT_EQ(valueAt(*tree, key, "")->text, QStringLiteral("default"));
    // A lone "\" in a path stands for itself.
    EXPECT_EQ(valueAt(*tree, key, "loadfolder")->text, QStringLiteral("C:\\Photos\\写真"));
    EXPECT_EQ(valueAt(*tree, key, "Quoted")->text, QStringLiteral("say \"hi\" \\ bye"));
    EXPECT_EQ(valueAt(*tree, key, "Top")->type, RegistryValueType::Number);
    // The digits are hexadecimal: 2A is 2 * 16 + 10 = 42.
    EXPECT_EQ(valueAt(*tree, key, "Top")->number, 42u);
    // The backslash joins the next line to the list, and that line's indent is not data.
    EXPECT_EQ(valueAt(*tree, key, "Blob")->bytes, QByteArray("\x01\x02\xff"));
    EXPECT_EQ(valueAt(*tree, key, "Expand")->rawType, 2u);
    // Type 1 is text given as bytes; the closing 00 ends it and is not part of the string.
    EXPECT_EQ(valueAt(*tree, key, "Lines")->text, QStringLiteral("a\nb"));
    // Type 4 is a number with its lowest byte first, so 01,00,00,00 is 1 and not 16777216.
    EXPECT_EQ(valueAt(*tree, key, "Four")->number, 1u);
    // A key without values still has to become a node of the tree.
    EXPECT_NE(tree->find({QStringLiteral("software"), QStringLiteral("tessaline"),
                          QStringLiteral("kobaru"), QStringLiteral("empty")}),
              nullptr);

    // Written and read again, nothing changes; other types keep their bytes.
    const QByteArray written = formatRegFile(*tree, RegistryRoot::CurrentUser);
    EXPECT_TRUE(written.contains("\"Expand\"=hex(2):41,00\n"));
    EXPECT_TRUE(written.contains("\"Blob\"=hex:01,02,ff\n"));
    // A failed parse would give an empty optional, which differs from the tree, so this covers
    // refusal as well.
    EXPECT_EQ(parseRegFile(written, RegistryRoot::CurrentUser), tree);
}

TEST(RegFileFormat, EmptyFileIsAnEmptyRoot) {
    // Blank input needs no REGEDIT4 header, whereas a key line without one is refused in the next
    // test.
    for (const QByteArray& text : {QByteArray(), QByteArray("\n  \n")}) {
        const std::optional<RegistryNode> tree = parseRegFile(text, RegistryRoot::Users);
        ASSERT_TRUE(tree);
        EXPECT_TRUE(tree->subKeys().empty());
        EXPECT_TRUE(tree->values().empty());
    }
}

TEST(RegFileFormat, RefusesWhatItCannotKeep) {
    // Rows after the first two carry a valid header, so they get as far as the fault they name.
    // Entries with a minus sign ask for a deletion, which a tree of keys and values cannot
    // express.
    const struct {
        const char* why;
        QByteArray text;
    } cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\a]\n"},
        {"other header", "Windows Registry Editor Version 5.00\n"},
        {"not UTF-8", "REGEDIT4\n[HKEY_CURRENT_USER\\\x82\xa0]\n"},
        {"another root", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n"},
        {"deletion entry", "REGEDIT4\n[-HKEY_CURRENT_USER\\a]\n"},
        {"unclosed key", "REGEDIT4\n[HKEY_CURRENT_USER\\a\n"},
        {"value before any key", "REGEDIT4\n\"a\"=\"b\"\n"},
        {"unquoted name", "REGEDIT4\n[HKEY_CURRENT_USER]\na=\"b\"\n"},
        {"unclosed string", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=\"b\n"},
        {"text after string", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=\"b\" c\n"},
        {"bad dword", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=dword:123456789\n"},
        {"bad hex", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=hex:1g\n"},
        {"value deletion", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"a\"=-\n"},
        {"control character in a key", "REGEDIT4\n[HKEY_CURRENT_USER\\a\x01]\n"},
    };
    for (const auto& c : cases) {
        QString problem;
        EXPECT_FALSE(parseRegFile(c.text, RegistryRoot::CurrentUser, &problem)) << c.why;
        EXPECT_FALSE(problem.isEmpty()) << c.why;
    }
}

}  // namespace
}  // namespace platform
