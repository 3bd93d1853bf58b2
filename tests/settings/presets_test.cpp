// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/presets.h"

#include "registry_test_folder.h"
#include "settings/stored_values.h"

#include <QFile>

#include <sys/stat.h>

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
    // Declared before the registry, so it is constructed first and destroyed last, and the store
    // lives entirely within its lifetime.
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
    // Stored before the colour choice and the turn existed: the options
    // presets were first stored with, and a turn no version knows.
    ToolState older;
    older.sizeText = u"640"_s;
    older.options.Sharp = 2;
    older.options.Quality = 80;
    older.options.SizePos = SizeMode::smShortSide;
    older.options.AddName = u"-w"_s;
    std::vector<platform::RegistryValue> values = storedValues(older, true);
    std::erase_if(values, [](const platform::RegistryValue& v) {
        return v.name == u"ConvertToSrgb"_s || v.name == u"Rotation"_s;
    });
    platform::RegistryValue unknownTurn;
    unknownTurn.name = u"Rotation"_s;
    unknownTurn.type = platform::RegistryValueType::Number;
    unknownTurn.number = 9;
    values.push_back(unknownTurn);
    registry.writeKey(platform::RegistryRoot::CurrentUser, presetsKeyPath() + u"\\old"_s, values);

    ToolState current = weeklyState();
    current.options.Colour = ColourMode::Srgb;
    current.options.Rotation = RotationMode::rmRight90;
    const PresetLoad load = applyPreset(registry, u"old"_s, current);
    ASSERT_TRUE(load.found);
    EXPECT_FALSE(load.error);
    EXPECT_EQ(current.options, older.options);  // the defaults, not what was chosen
    EXPECT_EQ(current.sizeText, older.sizeText);
}

// Names are any text: the store's key delimiter, the escape character,
// brackets, control characters and letters of any script.
TEST_F(PresetsTest, AnyNameIsKeptAndListed) {
    const QStringList names = {u"a\\b"_s,      u"100%"_s,         u"[x]"_s,
                               u"tab\there"_s, u"オークション"_s, u" spaced "_s};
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
    // The result tells whether there was a preset to delete, so a second deletion gives false.
    EXPECT_FALSE(deletePreset(registry, u"gone"_s));
    EXPECT_EQ(presetNames(registry), QStringList{u"keep"_s});

    // A null name is treated like an unknown one: nothing is found and the state keeps its
    // defaults.
    for (const QString& name : {u"gone"_s, u"missing"_s, QString()}) {
        ToolState state;
        EXPECT_FALSE(applyPreset(registry, name, state).found);
        EXPECT_EQ(state, ToolState());
    }
}

// A preset is taken whole or not at all.
TEST_F(PresetsTest, AValueOfTheWrongTypeIsReportedAndNothingIsTaken) {
    ASSERT_TRUE(savePreset(registry, u"bad"_s, weeklyState()).keyOpened);
    registry.openKey(platform::RegistryRoot::CurrentUser, presetsKeyPath() + u"\\bad"_s)
        ->writeString(u"Quality"_s, u"85"_s);
    ToolState state;
    const PresetLoad load = applyPreset(registry, u"bad"_s, state);
    EXPECT_TRUE(load.found);
    ASSERT_TRUE(load.error);
    EXPECT_TRUE(load.error->contains(u"Quality"_s));
    EXPECT_EQ(state, ToolState());  // not even the values before the bad one
}

// A preset that lacks a value every preset holds was cut short by a write
// that did not finish: it is refused, naming the value, and nothing of it is
// taken, rather than the defaults standing in for what it never held.
TEST_F(PresetsTest, ACutShortPresetIsRefusedNotCompletedWithDefaults) {
    ASSERT_TRUE(savePreset(registry, u"cut"_s, weeklyState()).keyOpened);
    const QString key = presetsKeyPath() + u"\\cut"_s;
    const platform::RegistryKeyValues whole = *registry.readKey(platform::RegistryRoot::CurrentUser, key);
    platform::RegistryValue size;
    size.name = u"Size"_s;
    size.text = whole.readString(u"Size"_s);
    registry.writeKey(platform::RegistryRoot::CurrentUser, key, {size},
                      platform::Registry::ValuesRule::ReplaceAll);
    registry.writeKey(platform::RegistryRoot::CurrentUser, presetsKeyPath() + u"\\empty"_s, {});

    for (const auto& [name, missing] : {std::pair{u"cut"_s, u"Sharp"_s}, std::pair{u"empty"_s, u"Size"_s}}) {
        ToolState state;
        const PresetLoad load = applyPreset(registry, name, state);
        EXPECT_TRUE(load.found);
        ASSERT_TRUE(load.error) << name.toStdString();
        EXPECT_TRUE(load.error->contains(missing)) << load.error->toStdString();
        EXPECT_EQ(state, ToolState());
    }
}

// Each option in turn missing from a stored preset: one of the options
// presets have held from the start means the preset was cut short and it is
// refused; an option added since means the preset is older than it, and it
// loads with that option's default.
TEST_F(PresetsTest, AMissingOptionRefusesThePresetUnlessTheOptionIsNewerThanIt) {
    const QStringList heldFromTheStart = {
        u"Size"_s,        u"Sharp"_s,     u"Quality"_s,   u"Prog"_s,
        u"Pos"_s,         u"AddName"_s,   u"Orientation"_s, u"Metadata"_s,
        u"NoEnlarge"_s,   u"KeepDates"_s, u"BoxHeight"_s, u"MaxFileSize"_s};
    const QString key = presetsKeyPath() + u"\\older"_s;
    const ToolState saved = weeklyState();
    for (const platform::RegistryValue& left : storedValues(saved, true)) {
        std::vector<platform::RegistryValue> others;
        for (const platform::RegistryValue& value : storedValues(saved, true)) {
            if (value.name != left.name) {
                others.push_back(value);
            }
        }
        registry.writeKey(platform::RegistryRoot::CurrentUser, key, others,
                          platform::Registry::ValuesRule::ReplaceAll);
        ToolState state;
        const PresetLoad load = applyPreset(registry, u"older"_s, state);
        const std::string name = left.name.toStdString();
        if (heldFromTheStart.contains(left.name)) {
            ASSERT_TRUE(load.error) << name;
            EXPECT_TRUE(load.error->contains(left.name)) << name;
            EXPECT_EQ(state, ToolState()) << name;
        } else {
            EXPECT_FALSE(load.error) << name;
            // Expected: the saved options with this one at its default.
            ToolState expected;
            std::vector<platform::RegistryValue> defaults = storedValues(ToolState(), true);
            std::erase_if(defaults, [&](const auto& v) { return v.name != left.name; });
            registry.writeKey(platform::RegistryRoot::CurrentUser, key, defaults);
            applyPreset(registry, u"older"_s, expected);
            EXPECT_EQ(state.options, expected.options) << name;
        }
    }
}

// A store that cannot be used says why for each preset operation, never
// passing for a store without presets.
TEST_F(PresetsTest, EveryPresetOperationSaysWhyTheStoreCannotBeUsed) {
    ASSERT_TRUE(savePreset(registry, u"web"_s, weeklyState()).keyOpened);
    const QString file = registry.filePath(platform::RegistryRoot::CurrentUser);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);

    std::optional<QString> listing;
    EXPECT_EQ(presetNames(registry, &listing), QStringList());
    ToolState state;
    const PresetLoad load = applyPreset(registry, u"web"_s, state);
    EXPECT_FALSE(load.found);
    std::optional<QString> deleting;
    EXPECT_FALSE(deletePreset(registry, u"web"_s, &deleting));
    const SettingsSave save = savePreset(registry, u"web"_s, weeklyState());
    EXPECT_FALSE(save.keyOpened);
    for (const std::optional<QString>& said : {listing, load.error, deleting, save.error}) {
        ASSERT_TRUE(said);
        EXPECT_TRUE(said->contains(file) && said->contains(u"名前付きパイプです"_s))
            << said->toStdString();
    }
}

// A name holding a lone surrogate (a byte of a command-line name that was
// not UTF-8) has no stored form: it is refused and nothing is stored.
TEST_F(PresetsTest, ANameThatIsNotTextStoresNothing) {
    const QString name = u"a"_s + QChar(0xDCFF);
    EXPECT_FALSE(isValidPresetName(name));
    EXPECT_FALSE(savePreset(registry, name, weeklyState()).keyOpened);
    EXPECT_EQ(presetNames(registry), QStringList());
}

}  // namespace
}  // namespace kobaru
