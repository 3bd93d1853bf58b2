// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch's options as its parser reads them: the value each one gives
// to the run, and the values it refuses.
#include "cli/batch_arguments.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kobaru::cli {
namespace {

std::string text(const QStringList& options) {
    return options.join(u' ').toStdString();
}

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

struct GoodCase {
    QStringList options;
    std::function<void(ConversionSettings&, bool& recursive)> expect;
};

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
        {{u"--metadata"_s, u"all"_s, u"--no-enlarge"_s, u"-r"_s, u"--keep-dates"_s,
          u"--orientation"_s, u"ignore"_s, u"--progressive"_s},
         [](auto& o, bool& recursive) {
             o.Metadata = MetadataMode::All;
             o.NoEnlarge = true;
             o.KeepDates = true;
             o.FollowOrientation = false;
             o.Progressive = true;
             recursive = true;
         }},
    };
    for (const GoodCase& c : cases) {
        ConversionSettings expected;
        bool recursive = false;
        c.expect(expected, recursive);
        QString error;
        const std::optional<BatchArguments> parsed = parse(c.options, &error);
        ASSERT_TRUE(parsed) << text(c.options) << ": " << error.toStdString();
        EXPECT_EQ(parsed->options, expected) << text(c.options);
        EXPECT_EQ(parsed->recursive, recursive) << text(c.options);
        EXPECT_EQ(parsed->sources, QStringList{QStringLiteral("in")}) << text(c.options);
    }
}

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
    };
    for (const auto& [options, named] : cases) {
        QString error;
        EXPECT_FALSE(parse(options, &error)) << text(options);
        EXPECT_TRUE(error.contains(named)) << text(options) << ": " << error.toStdString();
    }
    // A value-taking option at the end has nothing to take.
    QString error;
    EXPECT_FALSE(parseBatchArguments({u"-o"_s, u"out"_s, u"in"_s, u"--metadata"_s}, error));
    EXPECT_TRUE(error.contains(QStringLiteral("--metadata"))) << error.toStdString();
}

TEST(BatchArgumentsTest, HelpNamesEveryNewOption) {
    const QString usage = usageText();
    for (const char* option : {"--orientation", "exif（", "ignore（", "--metadata", "icc（",
                               "--no-enlarge", "--keep-dates", "-r, --recursive"}) {
        EXPECT_TRUE(usage.contains(QString::fromUtf8(option))) << option;
    }
}

}  // namespace
}  // namespace kobaru::cli
