// SPDX-License-Identifier: GPL-3.0-or-later
// The table of conversion options against the store and against the records
// it checks: each row keeps its value where the row says it is kept, and a
// record no option can hold is named by its option.
#include "settings/conversion_options.h"

#include "registry_test_folder.h"
#include "settings/presets.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

// The state with `option` away from its default (the last choice or the
// top of its range that differs from it).
ToolState stateWithChanged(const ConversionOption& option) {
    ToolState state;
    // The size is kept as text in the state itself, outside state.options, so it needs a branch of
    // its own.
    if (option.stored == StoredForm::SizeText) {
        state.sizeText = u"1234"_s;
    } else if (option.text != nullptr) {
        state.options.*option.text = u"_web"_s;
    } else {
        const int initial = option.get(state.options);
        // A switch flips between 0 and 1; other kinds start from the top of their range. Where
        // there are choices, the last one unlike the default wins: with choices 0, 1, 2 and
        // default 0 the result is 2, with default 2 it is 1.
        int changed = option.kind == OptionKind::Switch ? 1 - initial : option.most;
        for (const OptionChoice& choice : option.choices) {
            if (choice.value != initial) {
                changed = choice.value;
            }
        }
        // A file size takes 307200 instead of the top of its range.
        if (option.kind == OptionKind::FileSize) {
            changed = 300 * 1024;
        }
        option.set(state.options, changed);
    }
    // If the value were still the default, a round trip that stored nothing would look like a
    // success. Streaming data() reads up to a terminating zero, so the table's names have to end
    // in one.
    EXPECT_NE(state, ToolState()) << option.commandLine.data();
    return state;
}

class ConversionOptionsTest : public ::testing::Test {
  protected:
    // Declared before registry, so it is constructed first and destroyed last, and outlives the
    // store in each test.
    kobaru::testing::RegistryTestFolder folder;
    platform::Registry registry;
};

// A value the settings keep comes back from them; one only presets keep
// (the turn) starts at its default; a preset gives back every stored one.
TEST_F(ConversionOptionsTest, EveryStoredOptionComesBackWhereItsRowKeepsIt) {
    for (const ConversionOption& option : conversionOptions()) {
        if (option.stored == StoredForm::None) {
            continue;
        }
        SCOPED_TRACE(option.storedName.data());
        const ToolState changed = stateWithChanged(option);

        // Each pass saves over the one before with a single option changed. A value left from an
        // earlier option would make the loaded state differ from this one.
        ASSERT_FALSE(saveSettings(registry, changed).error);
        const SettingsLoad load = loadSettings(registry);
        ASSERT_FALSE(load.error);
        // Comparing two truth values checks both directions: a row marked for settings must come
        // back, and any other row must not.
        EXPECT_EQ(load.state == changed, option.keptBy == KeptBy::SettingsAndPresets);
        EXPECT_EQ(load.state.options == ToolState().options &&
                      load.state.sizeText == ToolState().sizeText,
                  option.keptBy == KeptBy::PresetsOnly);

        // The preset name is reused on each pass, and applied starts from the defaults, so the
        // changed value can only have come from the preset.
        ASSERT_FALSE(savePreset(registry, u"p"_s, changed).error);
        ToolState applied;
        ASSERT_FALSE(applyPreset(registry, u"p"_s, applied).error);
        EXPECT_EQ(applied, changed);
    }
}

TEST(ConversionOptionsNamesTest, NoTwoOptionsShareAStoredNameOrASpelling) {
    std::set<QString> stored;
    std::set<QString> spelled;
    for (const ConversionOption& option : conversionOptions()) {
        // Rows without a stored name are left out, since several empty names would count as
        // duplicates. Lower case makes names that differ only in case collide.
        if (!option.storedName.isEmpty()) {
            EXPECT_TRUE(stored.insert(QString(option.storedName).toLower()).second)
                << option.storedName.data();
        }
        EXPECT_TRUE(spelled.insert(QString(option.commandLine)).second)
            << option.commandLine.data();
    }
    for (const QString& windowValue : storedValueNames()) {
        // Stored names that belong to no option are the window's own values; they must not match
        // an option's name either, again ignoring case.
        if (optionStoredAs(windowValue) == nullptr) {
            EXPECT_EQ(stored.count(windowValue.toLower()), 0U) << windowValue.toStdString();
        }
    }
}

// Each change is applied to a default record, so whatever outOfRangeOption reports comes from that
// change alone.
struct RecordCase {
    const char* name;
    std::function<void(ConversionSettings&)> change;
    const char* option;  // the option named, or nullptr for a record every option holds
};

TEST(ConversionOptionsRecordTest, ARecordOutsideAnOptionIsNamedByIt) {
    const RecordCase cases[] = {
        {"defaults", [](ConversionSettings&) {}, nullptr},
        {"sharpness 6", [](ConversionSettings& s) { s.Sharp = 6; }, "--sharp"},
        {"quality -1", [](ConversionSettings& s) { s.Quality = -1; }, "--quality"},
        {"quality 100", [](ConversionSettings& s) { s.Quality = 100; }, nullptr},
        {"metadata 3", [](ConversionSettings& s) { s.Metadata = static_cast<MetadataMode>(3); },
         "--metadata"},
        {"turn 6", [](ConversionSettings& s) { s.Rotation = static_cast<RotationMode>(6); },
         "--rotate"},
        {"side 6", [](ConversionSettings& s) { s.SizePos = static_cast<SizeMode>(6); }, "--side"},
        {"size 7", [](ConversionSettings& s) { s.Size = 7; }, "--size"},
        {"percent 7",
         [](ConversionSettings& s) {
             // SizePos decides how Size is judged: 7 is refused as a size under the default mode
             // but accepted as a percentage.
             s.SizePos = SizeMode::smScale;
             s.Size = 7;
         },
         nullptr},
        {"percent 101",
         [](ConversionSettings& s) {
             // The option named follows the mode too: the same field is reported as --scale here
             // and as --size in the case above.
             s.SizePos = SizeMode::smScale;
             s.Size = 101;
         },
         "--scale"},
        {"box 4000 high",
         [](ConversionSettings& s) {
             // BoxHeight is checked only when fitting into a box. The next case sets the same 4000
             // under the default mode, and no option is named.
             s.SizePos = SizeMode::smFitBox;
             s.BoxHeight = 4000;
         },
         "--fit"},
        {"box height unused", [](ConversionSettings& s) { s.BoxHeight = 4000; }, nullptr},
        {"negative limit", [](ConversionSettings& s) { s.MaxFileSize = -1; }, "--max-file-size"},
        {"suffix of 7", [](ConversionSettings& s) { s.AddName = u"1234567"_s; }, "--suffix"},
        {"suffix with a slash", [](ConversionSettings& s) { s.AddName = u"a/b"_s; }, "--suffix"},
        {"suffix with a TAB", [](ConversionSettings& s) { s.AddName = u"a\tb"_s; }, "--suffix"},
        {"Japanese suffix", [](ConversionSettings& s) { s.AddName = u"＿小"_s; }, nullptr},
    };
    for (const RecordCase& c : cases) {
        ConversionSettings settings;
        c.change(settings);
        const std::optional<QLatin1StringView> named = outOfRangeOption(settings);
        if (c.option == nullptr) {
            // The message is evaluated only when the expectation fails, which is when named holds
            // a value, so the dereference never meets an empty optional.
            EXPECT_FALSE(named) << c.name << ": " << named->data();
        } else {
            // Comparing optionals lets an empty result fail the expectation without being
            // dereferenced.
            EXPECT_EQ(named, std::optional(QLatin1StringView(c.option))) << c.name;
        }
    }
}

}  // namespace
}  // namespace kobaru
