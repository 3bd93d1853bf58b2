// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry.h"

#include "store/registry_error.h"
#include "registry_test_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace platform {
namespace {

using kobaru::testing::RegistryTestFolder;

// Checks the registry store, which keeps keys and their typed values in one readable text file per
// root. Tests write through RegistryKey handles or writeKey and read back in three ways: through
// the same Registry, through a second one on the same folder that has the file alone to go by, or
// as raw bytes. Failures show up as an empty optional or false where an answer is expected, as a
// RegistryError with its failure and subject, or as notices that wait in the Registry until they
// are taken.
const QString kSettingsKey = QStringLiteral("Software\\Tessaline\\Kobaru");

// Gives empty bytes for a file that cannot be opened as well as for an empty one, so tests that
// care about the difference ask QFile::exists.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the folder first, since a test may plant a file before the store has made its own. An
// existing file is replaced, and the bytes are on disk when this returns, as the QFile closes on
// leaving.
void putFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class RegistryTest : public ::testing::Test {
  protected:
    RegistryKey createKey(RegistryRoot root, const QString& path) {
        std::optional<RegistryKey> key =
            registry.openKey(root, path, Registry::OpenMode::CreateIfMissing);
        // EXPECT is used because the ASSERT macros of Google Test work only in functions that
        // return void.
        EXPECT_TRUE(key.has_value());
        return *key;
    }

    // Declared ahead of the registry because the default Registry picks its folder on
    // construction, from the environment set up here.
    RegistryTestFolder folder;
    Registry registry;
};

TEST_F(RegistryTest, FolderComesFromTheEnvironment) {
    EXPECT_EQ(registry.folder(), folder.path());
    EXPECT_EQ(registry.filePath(RegistryRoot::CurrentUser),
              folder.path() + QStringLiteral("/HKEY_CURRENT_USER.reg"));

    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // The store's own variable has to go first, or it would decide the folder and XDG_CONFIG_HOME
    // would never be asked.
    qunsetenv(kRegistryFolderVariable);
    qputenv("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(Registry::defaultFolder(), QStringLiteral("/somewhere/config/kobaru/registry"));
    qputenv("XDG_CONFIG_HOME", config);
}

TEST_F(RegistryTest, ValuesSurviveTheFileWithTheirTypes) {
    RegistryKey key = createKey(RegistryRoot::CurrentUser, kSettingsKey);
    key.writeString(QStringLiteral("LoadFolder"), QStringLiteral("/home/ユーザー/写真"));
    // The quote and the backslash both have a meaning in the file and must be escaped there, as
    // the raw text below shows.
    key.writeString(QStringLiteral("Odd"), QStringLiteral("a\"b\\c"));
    // The file is made of lines, so line breaks inside a value must be stored in a form that does
    // not split it.
    key.writeString(QStringLiteral("Lines"), QStringLiteral("one\ntwo\r\n"));
    key.writeString(QStringLiteral("AddName"), QString());
    key.writeInteger(QStringLiteral("Left"), -12);
    // The largest positive number that fits a signed 32-bit value.
    key.writeInteger(QStringLiteral("Big"), 0x7fffffff);
    key.writeBool(QStringLiteral("Prog"), true);

    Registry again(folder.path());
    const std::optional<RegistryKey> read = again.openKey(RegistryRoot::CurrentUser, kSettingsKey);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->readString(QStringLiteral("LoadFolder")),
              QStringLiteral("/home/ユーザー/写真"));
    EXPECT_EQ(read->readString(QStringLiteral("Odd")), QStringLiteral("a\"b\\c"));
    EXPECT_EQ(read->readString(QStringLiteral("Lines")), QStringLiteral("one\ntwo\r\n"));
    // An empty text is still a value, so its existence is checked apart from what it reads as.
    EXPECT_TRUE(read->valueExists(QStringLiteral("AddName")));
    EXPECT_EQ(read->readString(QStringLiteral("AddName")), QString());
    EXPECT_EQ(read->readInteger(QStringLiteral("Left")), -12);
    EXPECT_EQ(read->readInteger(QStringLiteral("Big")), 0x7fffffff);
    EXPECT_TRUE(read->readBool(QStringLiteral("Prog")));

    // A person can read the file.
    const QString text = QString::fromUtf8(fileBytes(registry.filePath(RegistryRoot::CurrentUser)));
    EXPECT_TRUE(text.startsWith(QStringLiteral("REGEDIT4\n")));
    // The values stand under the full path of their key, in the order they were written.
    EXPECT_TRUE(
        text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Tessaline\\Kobaru]\n"
                                     "\"LoadFolder\"=\"/home/ユーザー/写真\"\n"
                                     "\"Odd\"=\"a\\\"b\\\\c\"\n")));
    // Negative numbers are stored as two's complement: 2^32 - 12 is fffffff4 in hexadecimal.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Left\"=dword:fffffff4\n")));
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirSpelling) {
    RegistryKey key = createKey(RegistryRoot::CurrentUser, kSettingsKey);
    key.writeString(QStringLiteral("LoadFolder"), QStringLiteral("/a"));

    std::optional<RegistryKey> other =
        registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\tessaline\\KOBARU"));
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->valueExists(QStringLiteral("loadfolder")));
    other->writeString(QStringLiteral("LOADFOLDER"), QStringLiteral("/b"));
    // Both handles stand for the same key, so what one writes the other reads without being opened
    // again.
    EXPECT_EQ(key.readString(QStringLiteral("LoadFolder")), QStringLiteral("/b"));

    const QByteArray text = fileBytes(registry.filePath(RegistryRoot::CurrentUser));
    // Overwriting under another spelling changes the value but keeps the name as first written,
    // and adds no second line.
    EXPECT_TRUE(text.contains("\"LoadFolder\"=\"/b\""));
    EXPECT_FALSE(text.contains("LOADFOLDER"));
    const std::optional<RegistryKey> software =
        registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("software"));
    ASSERT_TRUE(software);
    // Opening the key as "tessaline" did not rename it either.
    EXPECT_EQ(software->subKeyName(0), QStringLiteral("Tessaline"));
}

TEST_F(RegistryTest, ReadingTheOtherTypeFailsWithTheValueName) {
    RegistryKey key = createKey(RegistryRoot::CurrentUser, kSettingsKey);
    key.writeString(QStringLiteral("Size"), QStringLiteral("160"));
    key.writeInteger(QStringLiteral("Sharp"), 3);

    struct Case {
        const char* name;
        // Kept as a function so that the failing read runs inside the try block of the loop and
        // not while the table is being built.
        std::function<void()> read;
        RegistryFailure failure;
        QString subject;
    };
    const Case cases[] = {
        {"integer from a string", [&] { key.readInteger(QStringLiteral("Size")); },
         RegistryFailure::WrongType, QStringLiteral("Size")},
        {"boolean from a string", [&] { key.readBool(QStringLiteral("Size")); },
         RegistryFailure::WrongType, QStringLiteral("Size")},
        {"string from a number", [&] { key.readString(QStringLiteral("Sharp")); },
         RegistryFailure::WrongType, QStringLiteral("Sharp")},
        {"missing value", [&] { key.readInteger(QStringLiteral("Quality")); },
         RegistryFailure::MissingValue, QStringLiteral("Quality")},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Reached only when the read did not throw, which is a failure for all four cases.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const RegistryError& error) {
            EXPECT_EQ(error.failure(), c.failure) << c.name;
            EXPECT_EQ(error.subject(), c.subject) << c.name;
        }
    }
    // Writing a value of the other type replaces it.
    key.writeInteger(QStringLiteral("Size"), 200);
    EXPECT_EQ(key.readInteger(QStringLiteral("Size")), 200);
    key.writeInteger(QStringLiteral("Flag"), 7);
    // A boolean is a number in the store, and one other than 1 still reads as true.
    EXPECT_TRUE(key.readBool(QStringLiteral("Flag")));
}

TEST_F(RegistryTest, OpeningCreatesOnlyWhenAsked) {
    EXPECT_FALSE(registry.openKey(RegistryRoot::CurrentUser, kSettingsKey));
    // A refused opening leaves no trace, not even an empty file.
    EXPECT_FALSE(QFile::exists(registry.filePath(RegistryRoot::CurrentUser)));

    createKey(RegistryRoot::CurrentUser, kSettingsKey);
    // Creating the deep key made the keys above it too, so they can be opened on their own.
    EXPECT_TRUE(registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Tessaline")));
    // Backslashes at either end of a path are ignored.
    EXPECT_TRUE(registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("\\Software\\")));
    EXPECT_FALSE(registry.openKey(RegistryRoot::LocalMachine, kSettingsKey));
    // A line break cannot be part of a key's name in a file made of lines, so even CreateIfMissing
    // gives no key.
    EXPECT_FALSE(registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("a\nb"),
                                  Registry::OpenMode::CreateIfMissing));
    // The empty path means the root itself, which opens although nothing was ever created under
    // it.
    const std::optional<RegistryKey> root = registry.openKey(RegistryRoot::Users, QString());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->subKeyName(0), std::nullopt);
}

TEST_F(RegistryTest, SubKeysInNameOrderAndDeletedDeepestFirst) {
    const QString base = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    // "kobaru" and "Kobaru" are one key, listed under the spelling that came first. It ends up
    // with Extra and Parts, and Parts with A and b.
    for (const char* name : {"kobaru\\Parts\\b", "Kobaru\\Parts\\A", "Kobaru\\Extra", "Other"}) {
        createKey(RegistryRoot::LocalMachine, base + u'\\' + QString::fromLatin1(name));
    }
    RegistryKey uninstall = createKey(RegistryRoot::LocalMachine, base);
    EXPECT_EQ(uninstall.subKeyName(0), QStringLiteral("kobaru"));
    EXPECT_EQ(uninstall.subKeyName(1), QStringLiteral("Other"));
    EXPECT_EQ(uninstall.subKeyName(2), std::nullopt);

    const QString kobaru = base + QStringLiteral("\\Kobaru");
    EXPECT_FALSE(registry.deleteKey(RegistryRoot::LocalMachine, kobaru));  // still has sub-keys
    // The empty path names the root, which cannot be deleted; the line after it tries a key that
    // does not exist.
    EXPECT_FALSE(registry.deleteKey(RegistryRoot::LocalMachine, QString()));
    EXPECT_FALSE(registry.deleteKey(RegistryRoot::LocalMachine, kobaru + QStringLiteral("\\No")));

    // The walk the uninstaller makes: always the first sub-key, depth first.
    std::function<bool(const QString&)> deleteTree = [&](const QString& path) {
        const std::optional<RegistryKey> key = registry.openKey(RegistryRoot::LocalMachine, path);
        if (!key) {
            return false;
        }
        // Index 0 is asked for each time, as every deletion moves the next sub-key there; counting
        // upwards would skip some. Here the order is Extra, A, b, Parts and last the key itself.
        while (const std::optional<QString> sub = key->subKeyName(0)) {
            if (!deleteTree(path + u'\\' + *sub)) {
                // A sub-key that cannot be deleted would stay first and be asked for without end.
                // After the break, deleteKey refuses the key that still has sub-keys, and false
                // goes up to the caller.
                break;
            }
        }
        return registry.deleteKey(RegistryRoot::LocalMachine, path);
    };
    EXPECT_TRUE(deleteTree(kobaru));
    // The handle was opened before the walk and still sees the change.
    EXPECT_EQ(uninstall.subKeyName(0), QStringLiteral("Other"));
    EXPECT_EQ(uninstall.subKeyName(1), std::nullopt);
}

TEST_F(RegistryTest, DeletedKeyRefusesItsOpenHandle) {
    RegistryKey key = createKey(RegistryRoot::CurrentUser, kSettingsKey);
    key.writeInteger(QStringLiteral("Top"), 1);
    ASSERT_TRUE(registry.deleteKey(RegistryRoot::CurrentUser, kSettingsKey));

    // Asking whether a value exists is answered with false, while writing through the same handle
    // throws.
    EXPECT_FALSE(key.valueExists(QStringLiteral("Top")));
    EXPECT_THROW(key.writeInteger(QStringLiteral("Top"), 2), RegistryError);
    // The refused write must not have brought the key back.
    EXPECT_FALSE(registry.openKey(RegistryRoot::CurrentUser, kSettingsKey));
    key.close();
    // Closing the handle oneself has the same effect on a read as a deleted key has on a write.
    EXPECT_THROW(key.readInteger(QStringLiteral("Top")), RegistryError);
}

TEST_F(RegistryTest, RootsAreSeparateFiles) {
    createKey(RegistryRoot::LocalMachine, QStringLiteral("Machine"))
        .writeString(QStringLiteral("v"), QStringLiteral("m"));
    createKey(RegistryRoot::ClassesRoot, QStringLiteral("Classes"));
    // The same path under another root is another key, since each root has its own file.
    EXPECT_FALSE(registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("Machine")));
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/HKEY_LOCAL_MACHINE.reg")));
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/HKEY_CLASSES_ROOT.reg")));
    EXPECT_TRUE(fileBytes(registry.filePath(RegistryRoot::LocalMachine))
                    .contains("[HKEY_LOCAL_MACHINE\\Machine]\n\"v\"=\"m\"\n"));
}

TEST_F(RegistryTest, AnEmptiedRootKeepsNoFile) {
    const QString path = registry.filePath(RegistryRoot::LocalMachine);
    const QString entry = QStringLiteral("SOFTWARE\\Uninstall\\Kobaru");
    createKey(RegistryRoot::LocalMachine, entry)
        .writeString(QStringLiteral("v"), QStringLiteral("x"));

    // Only an empty key goes; values or sub-keys keep it.
    EXPECT_FALSE(registry.deleteEmptyKey(RegistryRoot::LocalMachine, entry));
    EXPECT_FALSE(registry.deleteEmptyKey(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE")));
    // deleteKey, unlike deleteEmptyKey, takes a key together with its values. The keys above it
    // can go only after that, from the bottom up.
    ASSERT_TRUE(registry.deleteKey(RegistryRoot::LocalMachine, entry));
    EXPECT_TRUE(
        registry.deleteEmptyKey(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Uninstall")));
    // SOFTWARE is still there, so the root is not empty yet and the file stays.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(registry.deleteEmptyKey(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE")));
    EXPECT_FALSE(QFile::exists(path)) << "the root is empty";
    // The root can be opened even with no file behind it.
    EXPECT_TRUE(registry.openKey(RegistryRoot::LocalMachine, QString()).has_value());

    // Deleting what is not there touches nothing, not even the folder.
    QDir(folder.path()).removeRecursively();
    EXPECT_FALSE(registry.deleteKey(RegistryRoot::LocalMachine, entry));
    EXPECT_FALSE(registry.deleteEmptyKey(RegistryRoot::CurrentUser, kSettingsKey));
    EXPECT_FALSE(QFileInfo::exists(folder.path()));
}

TEST_F(RegistryTest, UnreadableFileIsMovedAsideAndToldOnce) {
    const QString path = registry.filePath(RegistryRoot::CurrentUser);
    // The header and the key's line are well formed and just the last line is not, yet the whole
    // file is set aside: no part of it is used.
    const QByteArray garbage = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\nnot a value line\n";
    putFile(path, garbage);

    // Reading finds nothing usable, and the file is kept under another name.
    EXPECT_FALSE(registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("Software")));
    // Taking the notices also empties the list, which the second call further down relies on.
    std::vector<RegistryNotice> notices = registry.takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].filePath, path);
    EXPECT_TRUE(notices[0].movedTo.startsWith(path + QStringLiteral(".unreadable-")));
    // The moved file must hold the old bytes unchanged, so that nothing the user had is lost.
    EXPECT_EQ(fileBytes(notices[0].movedTo), garbage);

    // The root starts afresh, and nobody is told twice.
    createKey(RegistryRoot::CurrentUser, kSettingsKey).writeInteger(QStringLiteral("Top"), 5);
    // A new Registry reads the fresh file, which shows that it is well formed again.
    Registry other(folder.path());
    EXPECT_EQ(
        other.openKey(RegistryRoot::CurrentUser, kSettingsKey)->readInteger(QStringLiteral("Top")),
        5);
    EXPECT_TRUE(registry.takeNotices().empty());
    EXPECT_TRUE(other.takeNotices().empty());

    // A second bad file on the same second gets a name of its own.
    putFile(path, "garbage");
    putFile(notices[0].movedTo, garbage);
    // This object has already read the good file, so it must notice that the file has changed
    // since and not go on from what it remembers.
    other.openKey(RegistryRoot::CurrentUser, QString(), Registry::OpenMode::CreateIfMissing)
        ->writeInteger(QStringLiteral("x"), 1);
    notices = other.takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    // These are the bytes of the second bad file, so the notice leads to that one and not to the
    // copy moved earlier.
    EXPECT_EQ(fileBytes(notices[0].movedTo), "garbage");
}

// Leaves the other fields as a new RegistryValue has them, which makes it a text: readString
// accepts such values once written.
RegistryValue stringValue(const QString& name, const QString& text) {
    RegistryValue value;
    value.name = name;
    value.text = text;
    return value;
}

// One call makes the key and sets all of its values; ReplaceAll leaves
// exactly those values (the sub-keys stay); a name the file cannot hold
// changes nothing.
TEST_F(RegistryTest, WriteKeyMakesTheKeyAndSetsAllItsValuesAtOnce) {
    const QString preset = kSettingsKey + QStringLiteral("\\Presets\\Web");
    // Neither the key nor those above it exist yet; writeKey makes them along with the values.
    registry.writeKey(RegistryRoot::CurrentUser, preset,
                      {stringValue(QStringLiteral("Size"), QStringLiteral("640")),
                       stringValue(QStringLiteral("Old"), QStringLiteral("x"))});
    createKey(RegistryRoot::CurrentUser, preset + QStringLiteral("\\Sub"));
    // Without a rule given, new values join the old ones: Size stays 640 and AddName is added.
    registry.writeKey(RegistryRoot::CurrentUser, preset,
                      {stringValue(QStringLiteral("AddName"), QStringLiteral("-w"))});
    std::optional<RegistryKeyValues> merged = registry.readKey(RegistryRoot::CurrentUser, preset);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->readString(QStringLiteral("Size")), QStringLiteral("640"));
    EXPECT_EQ(merged->readString(QStringLiteral("AddName")), QStringLiteral("-w"));

    // Now Size is changed to 800, and Old and AddName go because they are not in the new list.
    registry.writeKey(RegistryRoot::CurrentUser, preset,
                      {stringValue(QStringLiteral("Size"), QStringLiteral("800"))},
                      Registry::ValuesRule::ReplaceAll);
    const std::optional<RegistryKeyValues> replaced =
        registry.readKey(RegistryRoot::CurrentUser, preset);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->readString(QStringLiteral("Size")), QStringLiteral("800"));
    EXPECT_FALSE(replaced->valueExists(QStringLiteral("Old")));
    EXPECT_FALSE(replaced->valueExists(QStringLiteral("AddName")));
    EXPECT_TRUE(registry.openKey(RegistryRoot::CurrentUser, preset + QStringLiteral("\\Sub")));

    // A lone surrogate stands for a byte that was not UTF-8: it has no
    // stored form, as a key name or as a value name.
    const QByteArray before = fileBytes(registry.filePath(RegistryRoot::CurrentUser));
    const QString notText = QStringLiteral("a") + QChar(0xDCFF);
    // The bad text is tried first as the last part of the key's path and then as a value's name.
    // The explicit QString gives both pairs the same type, which the braced list needs.
    for (const auto& [path, name] : {std::pair{QString(preset + u'\\' + notText), QStringLiteral("Size")},
                                     std::pair{preset, notText}}) {
        // Stays empty when nothing is thrown, so the comparison below fails in that case as well.
        std::optional<RegistryFailure> failure;
        try {
            registry.writeKey(RegistryRoot::CurrentUser, path, {stringValue(name, QStringLiteral("1"))});
        } catch (const RegistryError& error) {
            failure = error.failure();
        }
        EXPECT_EQ(failure, RegistryFailure::InvalidName);
    }
    // Names have to be checked before anything is written; otherwise the second try could leave a
    // half-made change in the file.
    EXPECT_EQ(fileBytes(registry.filePath(RegistryRoot::CurrentUser)), before);
}

// A store file that is no plain file is refused at once, with what lies
// there, and left in place: reading, opening and writing.
TEST_F(RegistryTest, AStoreFileThatIsNoPlainFileIsRefusedAndLeftAlone) {
    const QString path = registry.filePath(RegistryRoot::CurrentUser);
    // Puts a folder where the file should be, and makes the store's folder on the way.
    ASSERT_TRUE(QDir().mkpath(path));
    // Turns a thrown error into a value, so that reading and writing can go through the same
    // checks in one loop.
    const auto failureOf = [](const auto& operation) -> std::optional<RegistryError> {
        try {
            operation();
        } catch (const RegistryError& error) {
            return error;
        }
        return std::nullopt;
    };
    for (const std::optional<RegistryError>& error :
         {failureOf([&] { registry.readKey(RegistryRoot::CurrentUser, kSettingsKey); }),
          failureOf([&] { registry.writeKey(RegistryRoot::CurrentUser, kSettingsKey, {}); })}) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->failure(), RegistryFailure::NotAFile);
        EXPECT_EQ(error->fileType(), RegistryFileType::Folder);
        EXPECT_EQ(error->subject(), path);
    }
    // Opening reports the same obstacle by an empty optional and not by throwing.
    EXPECT_FALSE(registry.openKey(RegistryRoot::CurrentUser, kSettingsKey,
                                  Registry::OpenMode::CreateIfMissing));
    // A folder is not treated like an unreadable file: it is not moved aside, so there is no
    // notice to take either.
    EXPECT_TRUE(registry.takeNotices().empty());
    EXPECT_TRUE(registry.setAsideFiles().empty());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

}  // namespace
}  // namespace platform
