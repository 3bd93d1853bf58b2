#include "settings/settings.h"
#include "settings/registry_texts.h"

#include "platform/registry_error.h"
#include "registry_test_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using kobaru::testing::RegistryTestFolder;
using platform::RegistryRoot;

std::vector<SettingsValue> valuesOf(const std::vector<AppliedSetting>& applied) {
    std::vector<SettingsValue> values;
    for (const AppliedSetting& a : applied) {
        values.push_back(a.value);
    }
    return values;
}

Settings chosenSettings() {
    Settings s;
    s.Top = -20;  // a window on a monitor left of or above the main one
    s.Left = 1500;
    s.LoadFolder = QStringLiteral("/home/ユーザー/写真/");
    s.SaveFolder = QStringLiteral("/home/ユーザー/縮小");
    s.Size = QStringLiteral("640");
    s.Sharp = 5;
    s.Quality = 0;
    s.Prog = true;
    s.Preview = true;
    s.Pos = 7;  // kept as stored; the window decides what it means
    s.AddName = QStringLiteral("_小");
    s.Rendou = true;
    s.Orientation = false;
    s.Metadata = MetadataMode::All;
    s.ConvertToSrgb = true;
    s.NoEnlarge = true;
    s.KeepDates = true;
    s.SubFolders = true;
    return s;
}

// The values the menu holds, after the first twelve.
constexpr SettingsValue kMenuValues[] = {
    SettingsValue::Orientation, SettingsValue::Metadata,   SettingsValue::ConvertToSrgb,
    SettingsValue::NoEnlarge,   SettingsValue::KeepDates, SettingsValue::SubFolders};

class SettingsTest : public ::testing::Test {
  protected:
    platform::RegistryKey settingsKey() {
        return *registry.openKey(RegistryRoot::CurrentUser, settingsKeyPath(),
                                 platform::Registry::OpenMode::CreateIfMissing);
    }

    RegistryTestFolder folder;
    platform::Registry registry;
};

TEST_F(SettingsTest, FirstStartGivesTheDefaultsAndCloseStoresEveryValue) {
    SettingsLoad load = loadSettings(registry);
    EXPECT_TRUE(load.keyOpened);
    EXPECT_FALSE(load.error);
    EXPECT_TRUE(registry.openKey(RegistryRoot::CurrentUser, settingsKeyPath()));
    EXPECT_EQ(
        valuesOf(load.applied),
        (std::vector{SettingsValue::Top, SettingsValue::Left, SettingsValue::Sharp,
                     SettingsValue::Quality, SettingsValue::AddName, SettingsValue::Orientation,
                     SettingsValue::Metadata, SettingsValue::ConvertToSrgb,
                     SettingsValue::NoEnlarge, SettingsValue::KeepDates, SettingsValue::SubFolders}));
    for (const AppliedSetting& a : load.applied) {
        EXPECT_FALSE(a.stored);
    }
    Settings expected;
    expected.Top = 0;
    expected.Left = 0;
    EXPECT_EQ(load.settings, expected);

    fillEmptyFolders(load.settings,
                     {QStringLiteral("/opt/kobaru"), true, QStringLiteral("/home/u/Pictures")});
    EXPECT_EQ(load.settings.LoadFolder, QStringLiteral("/opt/kobaru"));
    EXPECT_EQ(load.settings.SaveFolder, QStringLiteral("/opt/kobaru"));

    const SettingsSave save = saveSettings(registry, load.settings);
    EXPECT_TRUE(save.keyOpened);
    EXPECT_EQ(save.written, static_cast<int>(kSettingsOrder.size()));
    EXPECT_FALSE(save.error);
    // Every value, the first twelve as they have always been, in this order,
    // in the file a person can read.
    QFile file(registry.filePath(RegistryRoot::CurrentUser));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList names;
    const QRegularExpression valueLine(QStringLiteral("^\"(\\w+)\"="),
                                       QRegularExpression::MultilineOption);
    for (auto it = valueLine.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
        names.append(it.next().captured(1));
    }
    EXPECT_EQ(names, (QStringList{u"Top"_s, u"Left"_s, u"LoadFolder"_s, u"SaveFolder"_s, u"Size"_s,
                                  u"Sharp"_s, u"Quality"_s, u"Prog"_s, u"Preview"_s, u"Pos"_s,
                                  u"AddName"_s, u"Rendou"_s, u"Orientation"_s, u"Metadata"_s,
                                  u"ConvertToSrgb"_s, u"NoEnlarge"_s, u"KeepDates"_s,
                                  u"SubFolders"_s}));
}

TEST_F(SettingsTest, WhatIsStoredComesBackAsStored) {
    const Settings chosen = chosenSettings();
    ASSERT_EQ(saveSettings(registry, chosen).written, static_cast<int>(kSettingsOrder.size()));

    platform::Registry nextRun(folder.path());
    const SettingsLoad load = loadSettings(nextRun);
    EXPECT_FALSE(load.error);
    EXPECT_EQ(load.settings, chosen);
    EXPECT_EQ(valuesOf(load.applied), std::vector(kSettingsOrder.begin(), kSettingsOrder.end()));
    for (const AppliedSetting& a : load.applied) {
        EXPECT_TRUE(a.stored);
    }
}

TEST_F(SettingsTest, StoredEmptySuffixStaysEmpty) {
    settingsKey().writeString(QStringLiteral("AddName"), QString());
    const SettingsLoad load = loadSettings(registry);
    EXPECT_EQ(load.settings.AddName, QString());
    const auto addName = std::find_if(load.applied.begin(), load.applied.end(),
                                      [](auto a) { return a.value == SettingsValue::AddName; });
    ASSERT_NE(addName, load.applied.end());
    EXPECT_TRUE(addName->stored);
}

TEST_F(SettingsTest, WrongTypeEndsTheLoadKeepingTheValuesBefore) {
    ASSERT_EQ(saveSettings(registry, chosenSettings()).written,
              static_cast<int>(kSettingsOrder.size()));
    settingsKey().writeString(QStringLiteral("Sharp"), QStringLiteral("5"));

    Settings design;
    const SettingsLoad load = loadSettings(registry, design);
    EXPECT_EQ(load.error, QStringLiteral("レジストリの値 \"Sharp\" のデータ型が正しくありません"));
    EXPECT_EQ(valuesOf(load.applied),
              (std::vector{SettingsValue::Top, SettingsValue::Left, SettingsValue::LoadFolder,
                           SettingsValue::SaveFolder, SettingsValue::Size}));
    Settings expected = design;
    const Settings chosen = chosenSettings();
    expected.Top = chosen.Top;
    expected.Left = chosen.Left;
    expected.LoadFolder = chosen.LoadFolder;
    expected.SaveFolder = chosen.SaveFolder;
    expected.Size = chosen.Size;
    EXPECT_EQ(load.settings, expected);  // Quality and the rest were not read
}

TEST_F(SettingsTest, MissingMenuOptionsTakeTheirDefaultsWhateverTheDesign) {
    Settings design;
    design.Orientation = false;
    design.Metadata = MetadataMode::None;
    design.NoEnlarge = true;
    design.KeepDates = true;
    design.SubFolders = true;
    const SettingsLoad load = loadSettings(registry, design);
    EXPECT_TRUE(load.settings.Orientation);
    EXPECT_EQ(load.settings.Metadata, MetadataMode::ColourProfile);
    EXPECT_FALSE(load.settings.NoEnlarge);
    EXPECT_FALSE(load.settings.KeepDates);
    EXPECT_FALSE(load.settings.SubFolders);
}

TEST_F(SettingsTest, AMenuOptionOfTheWrongTypeEndsTheLoadAsAnyOtherValue) {
    for (const SettingsValue wrong : kMenuValues) {
        const QString name = settingsValueName(wrong);
        ASSERT_EQ(saveSettings(registry, chosenSettings()).written,
                  static_cast<int>(kSettingsOrder.size()));
        settingsKey().writeString(name, QStringLiteral("1"));

        const SettingsLoad load = loadSettings(registry);
        EXPECT_EQ(load.error,
                  QStringLiteral("レジストリの値 \"%1\" のデータ型が正しくありません").arg(name));
        const std::vector<SettingsValue> applied = valuesOf(load.applied);
        const auto at = std::find(kSettingsOrder.begin(), kSettingsOrder.end(), wrong);
        EXPECT_EQ(applied, std::vector(kSettingsOrder.begin(), at)) << name.toStdString();
    }
}

TEST_F(SettingsTest, AMetadataNumberOutsideTheChoicesIsTakenAsTheDefault) {
    const std::pair<int, MetadataMode> cases[] = {
        {0, MetadataMode::None},          {1, MetadataMode::ColourProfile},
        {2, MetadataMode::All},           {3, MetadataMode::ColourProfile},
        {7, MetadataMode::ColourProfile}, {-1, MetadataMode::ColourProfile},
    };
    for (const auto& [stored, expected] : cases) {
        settingsKey().writeInteger(QStringLiteral("Metadata"), stored);
        const SettingsLoad load = loadSettings(registry);
        EXPECT_FALSE(load.error);
        EXPECT_EQ(load.settings.Metadata, expected) << stored;
    }
}

TEST_F(SettingsTest, KeyThatCannotBeOpenedLeavesTheDesignAndWritesNothing) {
    // The store's folder cannot be made: a file stands where it should be.
    QFile blocker(folder.path());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.path()).absolutePath()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Settings design = chosenSettings();
    const SettingsLoad load = loadSettings(registry, design);
    EXPECT_FALSE(load.keyOpened);
    EXPECT_FALSE(load.error);
    EXPECT_TRUE(load.applied.empty());
    EXPECT_EQ(load.settings, design);

    const SettingsSave save = saveSettings(registry, design);
    EXPECT_FALSE(save.keyOpened);
    EXPECT_EQ(save.written, 0);
}

TEST_F(SettingsTest, UnreadableSettingsFileIsReportedOnce) {
    QDir().mkpath(folder.path());
    QFile file(registry.filePath(RegistryRoot::CurrentUser));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x00\x01 not a registry file", 22);
    file.close();

    const SettingsLoad load = loadSettings(registry);
    ASSERT_EQ(load.notices.size(), 1u);
    EXPECT_TRUE(QFile::exists(load.notices[0].movedTo));
    EXPECT_TRUE(load.keyOpened);
    EXPECT_EQ(load.settings.Sharp, 3);
    EXPECT_TRUE(loadSettings(registry).notices.empty());
}

struct StartFolderCase {
    const char* name;
    const char* storedLoad;
    const char* storedSave;
    bool programWritable;
    const char* expectedLoad;
    const char* expectedSave;
};

class FillEmptyFoldersTest : public ::testing::TestWithParam<StartFolderCase> {};

TEST_P(FillEmptyFoldersTest, FirstStartSavesWhereTheUserCanWrite) {
    const StartFolderCase& c = GetParam();
    Settings s;
    s.LoadFolder = QString::fromUtf8(c.storedLoad);
    s.SaveFolder = QString::fromUtf8(c.storedSave);
    fillEmptyFolders(
        s, {QStringLiteral("/usr/bin"), c.programWritable, QStringLiteral("/home/u/Pictures")});
    EXPECT_EQ(s.LoadFolder, QString::fromUtf8(c.expectedLoad));
    EXPECT_EQ(s.SaveFolder, QString::fromUtf8(c.expectedSave));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillEmptyFoldersTest,
    ::testing::Values(
        // Nothing stored: the program's folder, unless it cannot take the files.
        StartFolderCase{"WritableProgramFolder", "", "", true, "/usr/bin", "/usr/bin"},
        StartFolderCase{"InstalledProgram", "", "", false, "/usr/bin", "/home/u/Pictures"},
        // A stored folder is used as it is, writable or not.
        StartFolderCase{"StoredSaveFolder", "", "/usr/bin", false, "/usr/bin", "/usr/bin"},
        StartFolderCase{"StoredLoadFolder", "/srv/photos", "", false, "/srv/photos", "/srv/photos"},
        StartFolderCase{"BothStored", "/srv/photos", "/srv/out/", false, "/srv/photos",
                        "/srv/out/"}),
    [](const ::testing::TestParamInfo<StartFolderCase>& param) { return param.param.name; });

TEST(UserPicturesFolder, TheUsersPicturesFolderElseHome) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
    QDir().mkpath(home.filePath(u".config"_s));
    QFile dirs(home.filePath(u".config/user-dirs.dirs"_s));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"$HOME/写真\"\n");
    dirs.close();

    EXPECT_EQ(userPicturesFolder(), home.path()) << "the folder does not exist yet";
    ASSERT_TRUE(QDir().mkpath(home.filePath(u"写真"_s)));
    EXPECT_EQ(userPicturesFolder(), home.filePath(u"写真"_s));

    qputenv("HOME", oldHome);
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
    EXPECT_TRUE(text.contains(QStringLiteral("/c/HKEY_CURRENT_USER.reg ")));
    EXPECT_TRUE(text.contains(QStringLiteral("unreadable-20261216-120000")));
}

}  // namespace
}  // namespace kobaru
