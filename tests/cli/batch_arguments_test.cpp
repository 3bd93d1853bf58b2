// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch's options as its parser reads them: the value each one gives
// to the run, and the values it refuses.
#include "cli/batch_arguments.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace kobaru::cli {
namespace {

// Feeds tables of command lines to parseBatchArguments() and compares what comes back with
// settings built by hand. Most cases go through parse(), which adds the save folder and source
// that a run needs; tests of starting settings, of the last argument or of saving a preset call
// the parser directly. Accepted cases compare the whole ConversionSettings, so a side effect on
// another setting fails as well, while refused ones check the error text. This helper joins a
// case's options to label its failure.
std::string text(const QStringList& options) {
    return options.join(u' ').toStdString();
}

// `options` is taken by value because the fixed arguments are appended to it. They come after the
// options under test, so an option standing last on the command line cannot be tested through
// here. The message goes to a local first, as callers may pass no `error`.
std::optional<BatchArguments> parse(QStringList options, QString* error = nullptr) {
    QString message;
    std::optional<BatchArguments> parsed = parseBatchArguments(
        options << QStringLiteral("-o") << QStringLiteral("out") << QStringLiteral("in"), message);
    if (error != nullptr) {
        *error = message;
    }
    return parsed;
}

TEST(BatchArgumentsTest, WithoutTheNewOptionsTheDefaultsHold) {
    const std::optional<BatchArguments> parsed = parse({});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->options, ConversionSettings());
    EXPECT_FALSE(parsed->recursive);
    EXPECT_EQ(parsed->sources, QStringList{QStringLiteral("in")});
}

// `expect` edits settings that start at their defaults. An empty function therefore says that the
// options leave the defaults as they are, either because they name the default value or because a
// later option takes back an earlier one.
struct GoodCase {
    QStringList options;
    std::function<void(ConversionSettings&, bool& recursive)> expect;
};

// The size limits show the units: K and M count in 1024s (500K is 500 * 1024 = 512000, 2M is 2 *
// 1024 * 1024 = 2097152), kb and MB in 1000s (500kb is 500000, 3MB is 3000000), and a bare number
// is bytes. Where an option is repeated the last one counts, so 2M followed by 0 ends at the
// default again.
TEST(BatchArgumentsTest, EachOptionReachesItsSetting) {
    const GoodCase cases[] = {
        {{u"--orientation"_s, u"ignore"_s}, [](auto& o, bool&) { o.FollowOrientation = false; }},
        {{u"--orientation=exif"_s}, [](auto&, bool&) {}},
        {{u"--orientation"_s, u"ignore"_s, u"--orientation"_s, u"exif"_s}, [](auto&, bool&) {}},
        {{u"--metadata"_s, u"none"_s}, [](auto& o, bool&) { o.Metadata = MetadataMode::None; }},
        {{u"--metadata=icc"_s}, [](auto&, bool&) {}},
        {{u"--metadata"_s, u"all"_s}, [](auto& o, bool&) { o.Metadata = MetadataMode::All; }},
        {{u"--colour"_s, u"srgb"_s}, [](auto& o, bool&) { o.Colour = ColourMode::Srgb; }},
        {{u"--colour=keep"_s}, [](auto&, bool&) {}},
        {{u"--no-enlarge"_s}, [](auto& o, bool&) { o.NoEnlarge = true; }},
        {{u"--keep-dates"_s}, [](auto& o, bool&) { o.KeepDates = true; }},
        {{u"-r"_s}, [](auto&, bool& recursive) { recursive = true; }},
        {{u"--recursive"_s}, [](auto&, bool& recursive) { recursive = true; }},
        {{u"--fit"_s, u"1920x1080"_s},
         [](auto& o, bool&) {
             // A box shares the Size field with the other size modes: its width goes there and
             // only its height has a field of its own.
             o.SizePos = SizeMode::smFitBox;
             o.Size = 1920;
             o.BoxHeight = 1080;
         }},
        {{u"--fit=800X600"_s},
         [](auto& o, bool&) {
             // The capital X between the numbers is accepted like the small one.
             o.SizePos = SizeMode::smFitBox;
             o.Size = 800;
             o.BoxHeight = 600;
         }},
        {{u"--scale"_s, u"50"_s},
         [](auto& o, bool&) {
             o.SizePos = SizeMode::smScale;
             o.Size = 50;
         }},
        {{u"--scale=100%"_s},
         [](auto& o, bool&) {
             // The percent sign is optional, and 100 is the highest value taken; 101 is among the
             // refused ones below.
             o.SizePos = SizeMode::smScale;
             o.Size = 100;
         }},
        {{u"--max-file-size"_s, u"500K"_s}, [](auto& o, bool&) { o.MaxFileSize = 512000; }},
        {{u"--max-file-size=2M"_s}, [](auto& o, bool&) { o.MaxFileSize = 2097152; }},
        {{u"--max-file-size=500kb"_s}, [](auto& o, bool&) { o.MaxFileSize = 500000; }},
        {{u"--max-file-size=3MB"_s}, [](auto& o, bool&) { o.MaxFileSize = 3000000; }},
        {{u"--max-file-size=123456"_s}, [](auto& o, bool&) { o.MaxFileSize = 123456; }},
        {{u"--max-file-size=2M"_s, u"--max-file-size=0"_s}, [](auto&, bool&) {}},
        {{u"--metadata"_s, u"all"_s, u"--no-enlarge"_s, u"-r"_s, u"--keep-dates"_s,
          u"--orientation"_s, u"ignore"_s, u"--progressive"_s},
         [](auto& o, bool& recursive) {
             // Options of different kinds given together must all arrive, whatever stands between
             // them.
             o.Metadata = MetadataMode::All;
             o.NoEnlarge = true;
             o.KeepDates = true;
             o.FollowOrientation = false;
             o.Progressive = true;
             recursive = true;
         }},
    };
    for (const GoodCase& c : cases) {
        // Fresh for each case, so that nothing one case expects carries over to the next.
        ConversionSettings expected;
        bool recursive = false;
        c.expect(expected, recursive);
        QString error;
        const std::optional<BatchArguments> parsed = parse(c.options, &error);
        // ASSERT rather than EXPECT, because the lines below dereference `parsed`. A refused case
        // thus ends the whole test, while a wrong setting only marks its case and lets the loop go
        // on.
        ASSERT_TRUE(parsed) << text(c.options) << ": " << error.toStdString();
        EXPECT_EQ(parsed->options, expected) << text(c.options);
        EXPECT_EQ(parsed->recursive, recursive) << text(c.options);
        EXPECT_EQ(parsed->sources, QStringList{QStringLiteral("in")}) << text(c.options);
    }
}

// Each row pairs a command line with the option its error must mention. Values are matched with
// their letter case ("EXIF" and "sRGB" are refused), an empty value after "=" is an error, and
// switches such as --no-enlarge take no value at all. 2048M is 2048 * 1048576 = 2147483648, one
// more than a signed 32-bit number can hold.
TEST(BatchArgumentsTest, WrongValuesAreUsageErrorsNamingTheOption) {
    const std::pair<QStringList, QString> cases[] = {
        {{u"--orientation"_s, u"auto"_s}, u"--orientation"_s},
        {{u"--orientation"_s, u"EXIF"_s}, u"--orientation"_s},
        {{u"--orientation="_s}, u"--orientation"_s},
        {{u"--metadata"_s, u"exif"_s}, u"--metadata"_s},
        {{u"--colour"_s, u"sRGB"_s}, u"--colour"_s},
        {{u"--metadata"_s, u"2"_s}, u"--metadata"_s},
        {{u"--metadata="_s}, u"--metadata"_s},
        {{u"--no-enlarge=yes"_s}, u"--no-enlarge"_s},
        {{u"--keep-dates=1"_s}, u"--keep-dates"_s},
        {{u"--recursive=yes"_s}, u"--recursive"_s},
        {{u"--fit"_s, u"1920"_s}, u"--fit"_s},
        {{u"--fit"_s, u"1920x"_s}, u"--fit"_s},
        {{u"--fit"_s, u"7x100"_s}, u"--fit"_s},
        {{u"--fit"_s, u"100x4000"_s}, u"--fit"_s},
        {{u"--fit"_s, u"1x2x3"_s}, u"--fit"_s},
        {{u"--scale"_s, u"0"_s}, u"--scale"_s},
        {{u"--scale"_s, u"101"_s}, u"--scale"_s},
        {{u"--scale"_s, u"50"_s, u"--size"_s, u"640"_s}, u"--scale"_s},
        {{u"--max-file-size"_s, u"500G"_s}, u"--max-file-size"_s},
        {{u"--max-file-size"_s, u"-1"_s}, u"--max-file-size"_s},
        {{u"--max-file-size"_s, u"K"_s}, u"--max-file-size"_s},
        {{u"--max-file-size"_s, u"2048M"_s}, u"--max-file-size"_s},  // 2 GiB
        {{u"--preset="_s}, u"--preset"_s},
        {{u"--save-preset="_s}, u"--save-preset"_s},
    };
    for (const auto& [options, named] : cases) {
        QString error;
        EXPECT_FALSE(parse(options, &error)) << text(options);
        EXPECT_TRUE(error.contains(named)) << text(options) << ": " << error.toStdString();
    }
    // A value-taking option at the end has nothing to take.
    QString error;
    // Calls the parser directly because parse() would put further arguments behind --metadata.
    EXPECT_FALSE(parseBatchArguments({u"-o"_s, u"out"_s, u"in"_s, u"--metadata"_s}, error));
    EXPECT_TRUE(error.contains(QStringLiteral("--metadata"))) << error.toStdString();
}

// The size options make one choice: a side with its pixels, a box or a
// percent. The choice given replaces the starting one (a preset's) whole;
// two choices at once are a usage error naming both.
struct SizeRuleCase {
    ConversionSettings start;
    QStringList options;
    // Empty when the options contradict each other and must be refused.
    std::optional<std::tuple<SizeMode, int, int>> expected;  // side, size, box height
};

// The box height defaults to 120, the value that default settings have, so cases that do not touch
// the box can expect 120 throughout.
ConversionSettings startingWith(SizeMode mode, int size, int boxHeight = 120) {
    ConversionSettings options;
    options.SizePos = mode;
    options.Size = size;
    options.BoxHeight = boxHeight;
    return options;
}

// What carries over depends on the starting mode. From a 50 percent start, --side width gives 160,
// the default pixels, since 50 was no pixel count; from a short side of 300 the same option keeps
// the 300. --size alone keeps a side already chosen but turns a percent or a box into the long
// side. The box height is left as it was: from 800x600, --size 200 still carries 600.
TEST(BatchArgumentsTest, TheSizeOptionsMakeOneChoice) {
    using enum SizeMode;
    using Expected = std::tuple<SizeMode, int, int>;
    const ConversionSettings defaults;
    // The starts stand for presets in the percent, side and box modes, each with numbers that
    // differ from the default 160, so a value carried over can be told from one that was reset.
    const ConversionSettings byPercent = startingWith(smScale, 50);
    const ConversionSettings byShortSide = startingWith(smShortSide, 300);
    const ConversionSettings byBox = startingWith(smFitBox, 800, 600);
    const SizeRuleCase cases[] = {
        {defaults, {}, Expected{smLongSide, 160, 120}},
        {defaults, {u"--side"_s, u"width"_s}, Expected{smHorizontal, 160, 120}},
        {defaults, {u"--size"_s, u"640"_s}, Expected{smLongSide, 640, 120}},
        {defaults, {u"--size=300"_s, u"--side=short"_s}, Expected{smShortSide, 300, 120}},
        {defaults, {u"--side"_s, u"long"_s, u"--side"_s, u"height"_s}, Expected{smVertical, 160, 120}},
        {defaults, {u"--fit"_s, u"800x600"_s}, Expected{smFitBox, 800, 600}},
        {defaults, {u"--scale"_s, u"50"_s, u"--scale"_s, u"25%"_s}, Expected{smScale, 25, 120}},
        // a preset's choice holds until the command line makes another
        {byPercent, {}, Expected{smScale, 50, 120}},
        {byPercent, {u"--side"_s, u"width"_s}, Expected{smHorizontal, 160, 120}},
        {byPercent, {u"--size"_s, u"640"_s}, Expected{smLongSide, 640, 120}},
        {byPercent, {u"--fit"_s, u"100x100"_s}, Expected{smFitBox, 100, 100}},
        {byShortSide, {u"--side"_s, u"width"_s}, Expected{smHorizontal, 300, 120}},
        {byShortSide, {u"--size"_s, u"500"_s}, Expected{smShortSide, 500, 120}},
        {byShortSide, {u"--scale"_s, u"20"_s}, Expected{smScale, 20, 120}},
        {byBox, {u"--size"_s, u"200"_s}, Expected{smLongSide, 200, 600}},
        // contradictions, whatever the order and the start
        {defaults, {u"--scale"_s, u"50"_s, u"--side"_s, u"long"_s}, std::nullopt},
        {defaults, {u"--scale"_s, u"1"_s, u"--side"_s, u"long"_s}, std::nullopt},
        {defaults, {u"--size"_s, u"640"_s, u"--scale"_s, u"50"_s}, std::nullopt},
        {defaults, {u"--fit"_s, u"800x600"_s, u"--size"_s, u"100"_s}, std::nullopt},
        {defaults, {u"--fit"_s, u"800x600"_s, u"--scale"_s, u"50"_s}, std::nullopt},
        {byPercent, {u"--side"_s, u"long"_s, u"--fit=10x10"_s}, std::nullopt},
    };
    for (const SizeRuleCase& c : cases) {
        QString error;
        // The starting settings go in as the third argument, which parse() does not offer. The
        // list is copied first because the table is const and << appends in place.
        const auto parsed = parseBatchArguments(
            QStringList(c.options) << u"-o"_s << u"out"_s << u"in"_s, error, c.start);
        if (!c.expected) {
            EXPECT_FALSE(parsed) << text(c.options);
            // The wording shared by the contradiction errors. It tells them from other refusals,
            // such as a number out of range, which would also leave `parsed` empty.
            EXPECT_TRUE(error.contains(u"一緒に指定できません"_s)) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(parsed) << text(c.options) << ": " << error.toStdString();
        const ConversionSettings& o = parsed->options;
        // Only the three size fields are compared here, gathered in the order of the Expected
        // tuple.
        EXPECT_EQ(std::tuple(o.SizePos, o.Size, o.BoxHeight), *c.expected) << text(c.options);
    }
    // The message names the two options that contradict each other.
    QString error;
    // Three size options are given, and the message must open with --scale and --size, the first
    // pair that conflicts; --size and --side go together and are no contradiction.
    EXPECT_FALSE(parse({u"--scale"_s, u"50"_s, u"--size"_s, u"8"_s, u"--side"_s, u"long"_s}, &error));
    EXPECT_TRUE(error.startsWith(u"--scale と --size "_s)) << error.toStdString();
}

// The options given apply on top of the starting ones (a preset's), and
// --save-preset alone needs no save folder and no sources.
TEST(BatchArgumentsTest, OptionsApplyOnTopOfThePresetAndSavingNeedsNoRun) {
    // Values that differ from what the command line gives: quality must go from 90 to 60 while the
    // 50 percent scale stays, which shows that only the named option is replaced.
    ConversionSettings preset;
    preset.SizePos = SizeMode::smScale;
    preset.Size = 50;
    preset.Quality = 90;
    QString error;
    const auto parsed =
        parseBatchArguments({u"--quality"_s, u"60"_s, u"-o"_s, u"out"_s, u"in"_s}, error, preset);
    ASSERT_TRUE(parsed) << error.toStdString();
    ConversionSettings expected = preset;
    expected.Quality = 60;
    EXPECT_EQ(parsed->options, expected);

    // Neither -o nor a source is given, yet parsing succeeds, and the other options still reach
    // the settings to be saved.
    const auto saving = parseBatchArguments({u"--save-preset"_s, u"週末"_s, u"--sharp=1"_s}, error);
    ASSERT_TRUE(saving) << error.toStdString();
    EXPECT_EQ(saving->savePreset, u"週末"_s);
    EXPECT_EQ(saving->options.Sharp, 1);
    // With a source but no -o the same option is refused; only saving by itself goes without a
    // save folder.
    EXPECT_FALSE(parseBatchArguments({u"--save-preset"_s, u"x"_s, u"in"_s}, error));
}

TEST(BatchArgumentsTest, HelpNamesEveryNewOption) {
    const QString usage = usageText();
    // Some entries end in a full-width parenthesis, so they match only where the help goes on to
    // explain that value, not a mere mention of the word. These characters are also why the text
    // is converted with fromUtf8() below.
    for (const char* option : {"--orientation", "exif（", "ignore（", "--metadata", "icc（",
                               "--no-enlarge", "--keep-dates", "-r, --recursive", "--fit",
                               "--scale", "--max-file-size", "--preset", "--save-preset"}) {
        EXPECT_TRUE(usage.contains(QString::fromUtf8(option))) << option;
    }
}

}  // namespace
}  // namespace kobaru::cli
