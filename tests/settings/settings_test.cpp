// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"
#include "settings/registry_texts.h"

#include "store/registry_error.h"
#include "registry_test_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using kobaru::testing::RegistryTestFolder;
using platform::RegistryRoot;

// Runs the saving and loading of a ToolState against a registry store on disk, including the
// failures a start can meet there. Most tests plant values with saveSettings or settingsKey, read
// them back with loadSettings and compare whole states, so a field that strays is noticed without
// a check of its own. chosenState supplies the state to store, and kStoredNames fixes the names
// and order of what a save writes. The last tests leave the store and check the fallback for empty
// folders, the search for the pictures folder and the text of a notice.
ToolState chosenState() {
    ToolState s;
    s.top = -20;  // a window on a monitor left of or above the main one
    s.left = 1500;
    // One folder ends in a slash and the other does not; the round trip expects both back
    // unaltered.
    s.loadFolder = QStringLiteral("/home/ユーザー/写真/");
    s.saveFolder = QStringLiteral("/home/ユーザー/縮小");
    s.sizeText = QStringLiteral("640");
    s.options.Sharp = 5;
    s.options.Quality = 0;
    s.options.Progressive = true;
    s.preview = true;
    s.options.SizePos = static_cast<SizeMode>(7);  // kept as stored; the window decides what it means
    s.options.AddName = QStringLiteral("_小");
    s.folderLink = true;
    s.options.FollowOrientation = false;
    s.options.Metadata = MetadataMode::All;
    s.options.Colour = ColourMode::Srgb;
    s.options.NoEnlarge = true;
    s.options.KeepDates = true;
    s.includeSubFolders = true;
    s.options.BoxHeight = 1080;
    // 512000, compared exactly after the round trip, so storing it must not round it.
    s.options.MaxFileSize = 500 * 1024;
    return s;
}

// The values the menu holds, after the first twelve.
const QStringList kMenuValues = {u"Orientation"_s, u"Metadata"_s, u"ConvertToSrgb"_s, u"NoEnlarge"_s,
                                 u"KeepDates"_s, u"SubFolders"_s};

// The order counts: it is compared with the value lines of the file, and the size, 20, is the
// number of values a full save must report. A newly stored value needs its name here, at the place
// where it is written.
const QStringList kStoredNames = {u"Top"_s,     u"Left"_s,        u"LoadFolder"_s, u"SaveFolder"_s,
                                  u"Size"_s,    u"Sharp"_s,       u"Quality"_s,    u"Prog"_s,
                                  u"Preview"_s, u"Pos"_s,         u"AddName"_s,    u"Rendou"_s,
                                  u"Orientation"_s, u"Metadata"_s, u"ConvertToSrgb"_s, u"NoEnlarge"_s,
                                  u"KeepDates"_s, u"SubFolders"_s, u"BoxHeight"_s,
                                  u"MaxFileSize"_s};

// Lets a test reach the key that loadSettings and saveSettings use, to plant what a save would not
// write there, such as a text under "Sharp".
class SettingsTest : public ::testing::Test {
  protected:
    // Needs a store that can be opened, as the optional is dereferenced directly. CreateIfMissing
    // lets a test plant a value before any save has made the key.
    platform::RegistryKey settingsKey() {
        return *registry.openKey(RegistryRoot::CurrentUser, settingsKeyPath(),
                                 platform::Registry::OpenMode::CreateIfMissing);
    }

    // Must stay declared ahead of the registry: members are built in this order, and a
    // default-built Registry takes its folder from the environment that this object prepares.
    RegistryTestFolder folder;
    platform::Registry registry;
};

TEST_F(SettingsTest, FirstStartGivesTheDefaultsAndCloseStoresEveryValue) {
    SettingsLoad load = loadSettings(registry);
    EXPECT_TRUE(load.keyOpened);
    EXPECT_FALSE(load.error);
    // Opened without CreateIfMissing, so this succeeds only because the load itself made the key.
    EXPECT_TRUE(registry.openKey(RegistryRoot::CurrentUser, settingsKeyPath()));
    ToolState expected;
    // Once the key is open, a missing Top or Left is taken as 0, whatever a new ToolState holds;
    // the other missing values keep their initial ones.
    expected.top = 0;
    expected.left = 0;
    EXPECT_EQ(load.state, expected);

    // Filling comes after the comparison because it is a step of its own: loading leaves both
    // folders empty when none is stored.
    fillEmptyFolders(load.state, QStringLiteral("/home/u/Pictures"));
    EXPECT_EQ(load.state.loadFolder, QStringLiteral("/home/u/Pictures"));
    EXPECT_EQ(load.state.saveFolder, QStringLiteral("/home/u/Pictures"));

    const SettingsSave save = saveSettings(registry, load.state);
    EXPECT_TRUE(save.keyOpened);
    EXPECT_EQ(save.written, static_cast<int>(kStoredNames.size()));
    EXPECT_FALSE(save.error);
    EXPECT_EQ(storedValueNames(), kStoredNames);
    // Every value, the first twelve as they have always been, in this order,
    // in the file a person can read.
    QFile file(registry.filePath(RegistryRoot::CurrentUser));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList names;
    // MultilineOption lets ^ match at the start of every line. A key's header starts with a
    // bracket and is passed over, while "Top"=dword:00000000 gives the name Top.
    const QRegularExpression valueLine(QStringLiteral("^\"(\\w+)\"="),
                                       QRegularExpression::MultilineOption);
    for (auto it = valueLine.globalMatch(text); it.hasNext();) {
        names.append(it.next().captured(1));
    }
    EXPECT_EQ(names, kStoredNames);
    // Their types: numbers as dword, texts as strings.
    EXPECT_TRUE(text.contains(u"\"Top\"=dword:00000000"_s)) << text.toStdString();
    // An enum is stored as its number in eight hexadecimal digits; the initial side is number 2.
    EXPECT_TRUE(text.contains(u"\"Pos\"=dword:00000002"_s)) << text.toStdString();
    // Size is a string although it holds digits, because the state keeps the text of the field and
    // not a number.
    EXPECT_TRUE(text.contains(u"\"Size\"=\"160\""_s)) << text.toStdString();
}

TEST_F(SettingsTest, WhatIsStoredComesBackAsStored) {
    const ToolState chosen = chosenState();
    ASSERT_EQ(saveSettings(registry, chosen).written, static_cast<int>(kStoredNames.size()));

    // A second Registry on the same folder plays the next start, so the values have to come from
    // the file and not from the first object's memory.
    platform::Registry nextRun(folder.path());
    const SettingsLoad load = loadSettings(nextRun);
    EXPECT_FALSE(load.error);
    EXPECT_EQ(load.state, chosen);
}

TEST_F(SettingsTest, StoredEmptySuffixStaysEmpty) {
    // A stored empty text has to be told apart from a missing value, which would leave the initial
    // suffix in place.
    settingsKey().writeString(QStringLiteral("AddName"), QString());
    const SettingsLoad load = loadSettings(registry);
    EXPECT_EQ(load.state.options.AddName, QString());
}

TEST_F(SettingsTest, WrongTypeEndsTheLoadKeepingTheValuesBefore) {
    ASSERT_EQ(saveSettings(registry, chosenState()).written,
              static_cast<int>(kStoredNames.size()));
    // Writing a text over the number changes the value's type, so reading it as an integer fails
    // even though "5" looks like one.
    settingsKey().writeString(QStringLiteral("Sharp"), QStringLiteral("5"));

    const SettingsLoad load = loadSettings(registry);
    EXPECT_EQ(load.error, QStringLiteral("レジストリの値 \"Sharp\" のデータ型が正しくありません"));
    // A load cut short is not rolled back: the five values ahead of "Sharp" in kStoredNames are
    // kept, and from there on the state has its initial values.
    ToolState expected;
    const ToolState chosen = chosenState();
    expected.top = chosen.top;
    expected.left = chosen.left;
    expected.loadFolder = chosen.loadFolder;
    expected.saveFolder = chosen.saveFolder;
    expected.sizeText = chosen.sizeText;
    EXPECT_EQ(load.state, expected);  // Quality and the rest were not read
}

TEST_F(SettingsTest, MissingValuesKeepTheirInitialValuesButThePlaceIsZero) {
    const SettingsLoad load = loadSettings(registry);
    ToolState expected;
    expected.top = 0;
    expected.left = 0;
    EXPECT_EQ(load.state, expected);
    // These two are named outright because the comparison above sets one new ToolState against
    // another and would still pass if the defaults themselves changed.
    EXPECT_TRUE(load.state.options.FollowOrientation);
    EXPECT_EQ(load.state.options.Metadata, MetadataMode::ColourProfile);
}

TEST_F(SettingsTest, AMenuOptionOfTheWrongTypeEndsTheLoadAsAnyOtherValue) {
    for (const QString& name : kMenuValues) {
        // Saving all values again turns the text planted in the previous round back into a number,
        // so in each round just one value has the wrong type.
        ASSERT_EQ(saveSettings(registry, chosenState()).written,
                  static_cast<int>(kStoredNames.size()));
        settingsKey().writeString(name, QStringLiteral("1"));

        const SettingsLoad load = loadSettings(registry);
        EXPECT_EQ(load.error,
                  QStringLiteral("レジストリの値 \"%1\" のデータ型が正しくありません").arg(name));
        // The values before it were read, the one after it was not.
        EXPECT_EQ(load.state.options.AddName, chosenState().options.AddName) << name.toStdString();
        // "SubFolders" is read after the other five and is stored as true, so finding it false
        // shows that the load stopped at the earlier name.
        if (name != kMenuValues.last()) {
            EXPECT_FALSE(load.state.includeSubFolders) << name.toStdString();
        }
    }
}

// An unknown number is no load error, unlike a wrong type: 3 and 7 above the range and -1 below it
// all become ColourProfile, and the load goes on.
TEST_F(SettingsTest, AMetadataNumberOutsideTheChoicesIsTakenAsTheDefault) {
    const std::pair<int, MetadataMode> cases[] = {
        {0, MetadataMode::None},          {1, MetadataMode::ColourProfile},
        {2, MetadataMode::All},           {3, MetadataMode::ColourProfile},
        {7, MetadataMode::ColourProfile}, {-1, MetadataMode::ColourProfile},
    };
    for (const auto& [stored, expected] : cases) {
        // Each round overwrites the same value. The negative case goes through a dword, where -1
        // is ffffffff, and must still end up outside 0 to 2.
        settingsKey().writeInteger(QStringLiteral("Metadata"), stored);
        const SettingsLoad load = loadSettings(registry);
        EXPECT_FALSE(load.error);
        EXPECT_EQ(load.state.options.Metadata, expected) << stored;
    }
}

TEST_F(SettingsTest, KeyThatCannotBeOpenedLeavesTheInitialStateAndWritesNothing) {
    // The store's folder cannot be made: a file stands where it should be.
    QFile blocker(folder.path());
    // The parent has to exist first, because opening a QFile for writing creates the file but no
    // folders.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.path()).absolutePath()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const SettingsLoad load = loadSettings(registry);
    // The two ways to fail are kept apart: error speaks of a value that could not be read,
    // storeProblem of a store that could not be opened. With no key open, the place is not set to
    // 0 either.
    EXPECT_FALSE(load.keyOpened);
    EXPECT_FALSE(load.error);
    EXPECT_EQ(load.state, ToolState());  // the window stays where it was made
    // ...and says why, with the system's reason.
    ASSERT_TRUE(load.storeProblem);
    EXPECT_TRUE(load.storeProblem->contains(u"途中にフォルダではないものがあります"_s))
        << load.storeProblem->toStdString();

    // Saving has no storeProblem to fill, so here the reason arrives in error and names the
    // folder.
    const SettingsSave save = saveSettings(registry, chosenState());
    EXPECT_FALSE(save.keyOpened);
    EXPECT_EQ(save.written, 0);
    ASSERT_TRUE(save.error);
    EXPECT_TRUE(save.error->contains(folder.path())) << save.error->toStdString();
}

// A named pipe in the settings file's place would hang the window's start
// if read: it is refused at once, and the window is told why.
TEST_F(SettingsTest, ANamedPipeForTheSettingsFileIsRefusedAndSaid) {
    // mkfifo makes no parent folders, so the store's folder has to be there before it.
    QDir().mkpath(folder.path());
    const QString path = registry.filePath(RegistryRoot::CurrentUser);
    // Mode 0600 lets the owner read and write, so the refusal must come from the kind of file and
    // not from its permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    const SettingsLoad load = loadSettings(registry);
    EXPECT_FALSE(load.keyOpened);
    EXPECT_EQ(load.state, ToolState());
    ASSERT_TRUE(load.storeProblem);
    EXPECT_TRUE(load.storeProblem->contains(path)) << load.storeProblem->toStdString();
    EXPECT_TRUE(load.storeProblem->contains(u"名前付きパイプです"_s))
        << load.storeProblem->toStdString();
    EXPECT_TRUE(saveSettings(registry, chosenState()).error);
    EXPECT_TRUE(QFileInfo::exists(path));  // left where it is
}

TEST_F(SettingsTest, UnreadableSettingsFileIsReportedOnce) {
    QDir().mkpath(folder.path());
    QFile file(registry.filePath(RegistryRoot::CurrentUser));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the first byte is zero: taken as a C string, the text would end
    // at once and the file would stay empty.
    file.write("\x00\x01 not a registry file", 22);
    file.close();

    const SettingsLoad load = loadSettings(registry);
    ASSERT_EQ(load.notices.size(), 1u);
    EXPECT_TRUE(QFile::exists(load.notices[0].movedTo));
    EXPECT_TRUE(load.keyOpened);
    // 3 is the initial value, so nothing of the bad file was used and the load carried on with a
    // fresh key.
    EXPECT_EQ(load.state.options.Sharp, 3);
    // The first load moved the bad file away and handed over its notice, which leaves the second
    // with nothing to tell.
    EXPECT_TRUE(loadSettings(registry).notices.empty());
}

// One row of the table below. The texts are UTF-8, and an empty one means that no folder is
// stored.
struct StartFolderCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* storedLoad;
    const char* storedSave;
    const char* expectedLoad;
    const char* expectedSave;
};

class FillEmptyFoldersTest : public ::testing::TestWithParam<StartFolderCase> {};

TEST_P(FillEmptyFoldersTest, AFirstStartUsesThePicturesFolder) {
    const StartFolderCase& c = GetParam();
    ToolState s;
    s.loadFolder = QString::fromUtf8(c.storedLoad);
    s.saveFolder = QString::fromUtf8(c.storedSave);
    fillEmptyFolders(s, QStringLiteral("/home/u/Pictures"));
    EXPECT_EQ(s.loadFolder, QString::fromUtf8(c.expectedLoad));
    EXPECT_EQ(s.saveFolder, QString::fromUtf8(c.expectedSave));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillEmptyFoldersTest,
    ::testing::Values(
        // Nothing stored: the pictures folder for both, never the program's.
        StartFolderCase{"NothingStored", "", "", "/home/u/Pictures", "/home/u/Pictures"},
        // A stored folder is used as it is, whatever it is; an empty one
        // beside it still starts at the pictures folder, not at the other.
        StartFolderCase{"StoredSaveFolder", "", "/usr/bin", "/home/u/Pictures", "/usr/bin"},
        StartFolderCase{"StoredLoadFolder", "/srv/photos", "", "/srv/photos", "/home/u/Pictures"},
        StartFolderCase{"BothStored", "/srv/photos", "/srv/out/", "/srv/photos", "/srv/out/"}),
    [](const ::testing::TestParamInfo<StartFolderCase>& param) { return param.param.name; });

TEST(UserPicturesFolder, TheUsersPicturesFolderElseHome) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // Qt looks for user-dirs.dirs in this folder, so it must point into the temporary home;
    // otherwise the real user's file would decide the result.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
    QDir().mkpath(home.filePath(u".config"_s));
    QFile dirs(home.filePath(u".config/user-dirs.dirs"_s));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"$HOME/写真\"\n");
    // Closing puts the line on disk; until then it may sit in the buffer of the QFile, where
    // userPicturesFolder cannot see it.
    dirs.close();

    EXPECT_EQ(userPicturesFolder(), home.path()) << "the folder does not exist yet";
    ASSERT_TRUE(QDir().mkpath(home.filePath(u"写真"_s)));
    EXPECT_EQ(userPicturesFolder(), home.filePath(u"写真"_s));

    // The environment belongs to the whole process, so later tests would otherwise look into the
    // temporary home.
    qputenv("HOME", oldHome);
    // qgetenv gives an empty array for an unset variable as well as for an empty one. Both end up
    // unset here, which the XDG rules treat alike.
    if (oldConfig.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
}

TEST(RegistryTexts, TheMovedAsideNoticeNamesBothFiles) {
    const QString text =
        registryNoticeText({QStringLiteral("/c/HKEY_CURRENT_USER.reg"),
                            QStringLiteral("/c/HKEY_CURRENT_USER.reg.unreadable-20261216-120000")});
    // The space after ".reg" matters: the second path begins with the whole first one, so without
    // it this check would pass on the moved file's name alone.
    EXPECT_TRUE(text.contains(QStringLiteral("/c/HKEY_CURRENT_USER.reg ")));
    EXPECT_TRUE(text.contains(QStringLiteral("unreadable-20261216-120000")));
}

}  // namespace
}  // namespace kobaru
