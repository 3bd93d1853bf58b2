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

}  // namespace
}  // namespace kobaru::cli
