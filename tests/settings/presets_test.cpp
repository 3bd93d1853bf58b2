// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/presets.h"

#include "registry_test_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using kobaru::testing::RegistryTestFolder;

ToolState weeklyState() {
    ToolState s;
    s.sizeText = u"1920"_s;
    s.options.SizePos = SizeMode::smFitBox;
    s.options.BoxHeight = 1080;
    s.options.Sharp = 1;
    s.options.Quality = 85;
    s.options.Progressive = true;
    s.options.AddName = u"_web"_s;
    s.options.FollowOrientation = false;
    s.options.Metadata = MetadataMode::All;
    s.options.NoEnlarge = true;
    s.options.KeepDates = true;
    s.options.MaxFileSize = 500 * 1024;
    s.options.Rotation = RotationMode::rmRight90;
    s.options.Colour = ColourMode::Srgb;
    return s;
}

class PresetsTest : public ::testing::Test {
  protected:
    RegistryTestFolder folder;
    platform::Registry registry;
};

// Every option goes into the preset and comes back; the folders, the list
// and the window's own values are neither stored nor changed.
TEST_F(PresetsTest, APresetGivesBackEveryOptionAndNothingElse) {
    const ToolState saved = weeklyState();
    ToolState other = saved;
    other.loadFolder = u"/home/u/写真"_s;
    other.files = {{u"a.jpg"_s, true}};
    other.preview = true;
    ASSERT_FALSE(savePreset(registry, u"週末の Web 用"_s, other).error);

    ToolState current;
    current.loadFolder = u"/tmp/in"_s;
    current.saveFolder = u"/tmp/out"_s;
    current.files = {{u"b.jpg"_s, false}};
    current.options.Rotation = RotationMode::rmFlipVertical;
    const PresetLoad load = applyPreset(registry, u"週末の Web 用"_s, current);
    EXPECT_TRUE(load.found);
    EXPECT_FALSE(load.error);

    ToolState expected = saved;
    expected.loadFolder = u"/tmp/in"_s;
    expected.saveFolder = u"/tmp/out"_s;
    expected.files = {{u"b.jpg"_s, false}};
    EXPECT_EQ(current, expected);
}

// Every turn comes back; the settings of the window never keep one.
TEST_F(PresetsTest, EveryTurnIsKeptInAPresetButNotInTheSettings) {
    using enum RotationMode;
    for (RotationMode turn : {rmNone, rmRight90, rmLeft90, rm180, rmFlipHorizontal, rmFlipVertical}) {
        ToolState state = weeklyState();
        state.options.Rotation = turn;
        ASSERT_FALSE(savePreset(registry, u"turn"_s, state).error);
        ToolState got;
        ASSERT_TRUE(applyPreset(registry, u"turn"_s, got).found);
        EXPECT_EQ(got.options.Rotation, turn);
    }
    ToolState turned;
    turned.options.Rotation = rmLeft90;
    ASSERT_FALSE(saveSettings(registry, turned).error);
    EXPECT_EQ(loadSettings(registry).state.options.Rotation, rmNone);
    EXPECT_FALSE(storedValueNames().contains(u"Rotation"_s));
}

// A preset stored before the later options existed still loads: what it
// lacks takes the default, not the choice it replaces; a turn no version
// knows is no turn.
TEST_F(PresetsTest, AnOlderPresetGivesTheDefaultsForWhatItLacks) {
    {
        std::optional<platform::RegistryKey> key =
            registry.openKey(platform::RegistryRoot::CurrentUser, presetsKeyPath() + u"\\old"_s,
                             platform::Registry::OpenMode::CreateIfMissing);
        ASSERT_TRUE(key);
        key->writeString(u"Size"_s, u"640"_s);
        key->writeInteger(u"Sharp"_s, 2);
        key->writeInteger(u"Quality"_s, 80);
        key->writeInteger(u"Pos"_s, static_cast<int>(SizeMode::smShortSide));
        key->writeString(u"AddName"_s, u"-w"_s);
        key->writeInteger(u"Rotation"_s, 9);
    }
    ToolState current = weeklyState();
    ASSERT_TRUE(applyPreset(registry, u"old"_s, current).found);
    ToolState expected;
    expected.sizeText = u"640"_s;
    expected.options.Sharp = 2;
    expected.options.Quality = 80;
    expected.options.SizePos = SizeMode::smShortSide;
    expected.options.AddName = u"-w"_s;
    EXPECT_EQ(current.options, expected.options);
    EXPECT_EQ(current.sizeText, expected.sizeText);
}

// Names are any text: the store's key delimiter, the escape character,
// brackets, control characters and letters of any script.
TEST_F(PresetsTest, AnyNameIsKeptAndListed) {
    const QStringList names = {u"a\\b"_s, u"100%"_s, u"[x]"_s, u"tab\there"_s, u"オークション"_s,
                               u" spaced "_s};
    ToolState state = weeklyState();
    for (const QString& name : names) {
        state.options.Quality = static_cast<int>(name.size());
        ASSERT_TRUE(savePreset(registry, name, state).keyOpened) << name.toStdString();
    }
    QStringList listed = presetNames(registry);
    listed.sort(Qt::CaseInsensitive);
    QStringList expected = names;
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed, expected);

    // A fresh store reads the same from the files.
    platform::Registry reread;
    for (const QString& name : names) {
        ToolState got;
        ASSERT_TRUE(applyPreset(reread, name, got).found) << name.toStdString();
        EXPECT_EQ(got.options.Quality, name.size()) << name.toStdString();
    }
}

TEST_F(PresetsTest, AnUnknownOrDeletedPresetIsNotFoundAndChangesNothing) {
    ASSERT_TRUE(savePreset(registry, u"keep"_s, weeklyState()).keyOpened);
    ASSERT_TRUE(savePreset(registry, u"gone"_s, weeklyState()).keyOpened);
    EXPECT_TRUE(deletePreset(registry, u"gone"_s));
    EXPECT_FALSE(deletePreset(registry, u"gone"_s));
    EXPECT_EQ(presetNames(registry), QStringList{u"keep"_s});

    for (const QString& name : {u"gone"_s, u"missing"_s, QString()}) {
        ToolState state;
        EXPECT_FALSE(applyPreset(registry, name, state).found);
        EXPECT_EQ(state, ToolState());
    }
}

TEST_F(PresetsTest, AValueOfTheWrongTypeIsReported) {
    ASSERT_TRUE(savePreset(registry, u"bad"_s, weeklyState()).keyOpened);
    registry
        .openKey(platform::RegistryRoot::CurrentUser, presetsKeyPath() + u"\\bad"_s)
        ->writeString(u"Quality"_s, u"85"_s);
    ToolState state;
    const PresetLoad load = applyPreset(registry, u"bad"_s, state);
    EXPECT_TRUE(load.found);
    ASSERT_TRUE(load.error);
    EXPECT_TRUE(load.error->contains(u"Quality"_s));
    EXPECT_EQ(state.sizeText, u"1920"_s);  // read before the bad value
}

}  // namespace
}  // namespace kobaru
