// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch's presets through the store: every conversion option given on
// the command line comes back from --preset as it was saved.
#include "cli/batch_presets.h"

#include "qstring_printer.h"
#include "registry_test_folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru::cli {
namespace {

class BatchPresetsTest : public ::testing::Test {
  protected:
    std::optional<BatchArguments> parse(QStringList arguments) {
        QString error;
        std::optional<BatchArguments> parsed = parseWithPreset(arguments, error, registry);
        EXPECT_TRUE(parsed) << arguments.join(u' ').toStdString() << ": " << error.toStdString();
        return parsed;
    }

    kobaru::testing::RegistryTestFolder folder;
    platform::Registry registry;
};

// One set per size choice, each with every other option away from its
// default, the turn among them.
TEST_F(BatchPresetsTest, APresetKeepsEveryConversionOption) {
    const QStringList common = {u"--sharp"_s, u"1"_s, u"--quality"_s, u"0"_s, u"--progressive"_s,
                                u"--orientation"_s, u"ignore"_s, u"--metadata"_s, u"all"_s,
                                u"--colour"_s, u"srgb"_s, u"--no-enlarge"_s, u"--keep-dates"_s,
                                u"--suffix"_s, u""_s, u"--max-file-size"_s, u"300K"_s};
    const QStringList sizeChoices[] = {
        {u"--side"_s, u"short"_s, u"--size"_s, u"8"_s, u"--rotate"_s, u"right90"_s},
        {u"--fit"_s, u"3999x1080"_s, u"--rotate"_s, u"flip-vertical"_s},
        {u"--scale"_s, u"1"_s, u"--rotate"_s, u"left90"_s},
    };
    for (const QStringList& choice : sizeChoices) {
        SCOPED_TRACE(choice.join(u' ').toStdString());
        const auto given = parse(QStringList{u"--save-preset"_s, u"全部"_s} + common + choice);
        ASSERT_TRUE(given);
        ASSERT_FALSE(storePreset(registry, u"全部"_s, given->options));

        const auto used = parse({u"--preset"_s, u"全部"_s, u"-o"_s, u"out"_s, u"in"_s});
        ASSERT_TRUE(used);
        EXPECT_EQ(used->options, given->options);
        EXPECT_NE(used->options.Rotation, RotationMode::rmNone);
    }
}

// The values the command line gives an option of the table: every choice,
// both ends of a range, a switch.
std::vector<QStringList> valuesOf(const ConversionOption& option) {
    const QString name = option.commandLine;
    const QString least = QString::number(option.least);
    const QString most = QString::number(option.most);
    std::vector<QStringList> values;
    switch (option.kind) {
        case OptionKind::Switch:
            values.push_back({name});
            break;
        case OptionKind::Integer:
        case OptionKind::SizePixels:
        case OptionKind::SizePercent:
            values.push_back({name, least});
            values.push_back({name, most});
            break;
        case OptionKind::Choice:
        case OptionKind::SizeSide:
            for (const OptionChoice& choice : option.choices) {
                values.push_back({name, QString::fromLatin1(choice.word)});
            }
            break;
        case OptionKind::FileSize:
            values.push_back({name, u"1M"_s});
            values.push_back({name, u"0"_s});
            break;
        case OptionKind::Suffix:
            values.push_back({name, u""_s});
            values.push_back({name, u"_小"_s});
            break;
        case OptionKind::SizeBox:
            values.push_back({name, least + u'x' + most});
            values.push_back({name, most + u'x' + least});
            break;
    }
    return values;
}

// Whatever an option of the table is given, a preset saved with it gives it
// back, and the record is one the options hold.
TEST_F(BatchPresetsTest, EveryValueOfEveryOptionComesBackFromAPreset) {
    for (const ConversionOption& option : conversionOptions()) {
        for (const QStringList& value : valuesOf(option)) {
            SCOPED_TRACE(value.join(u' ').toStdString());
            const auto given = parse(QStringList{u"--save-preset"_s, u"p"_s} + value);
            ASSERT_TRUE(given);
            EXPECT_FALSE(outOfRangeOption(given->options));
            ASSERT_FALSE(storePreset(registry, u"p"_s, given->options));

            const auto used = parse({u"--preset"_s, u"p"_s, u"-o"_s, u"out"_s, u"in"_s});
            ASSERT_TRUE(used);
            EXPECT_EQ(used->options, given->options);
        }
    }
}

}  // namespace
}  // namespace kobaru::cli
