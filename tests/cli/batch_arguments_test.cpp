// kobaru-batch's options as its parser reads them: the value each one gives
// to the run, and the values it refuses.
#include "cli/batch_arguments.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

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
        {{"--orientation", "ignore"}, [](auto& o, bool&) { o.FollowOrientation = false; }},
        {{"--orientation=exif"}, [](auto&, bool&) {}},
        {{"--orientation", "ignore", "--orientation", "exif"}, [](auto&, bool&) {}},
        {{"--metadata", "none"}, [](auto& o, bool&) { o.Metadata = MetadataMode::None; }},
        {{"--metadata=icc"}, [](auto&, bool&) {}},
        {{"--metadata", "all"}, [](auto& o, bool&) { o.Metadata = MetadataMode::All; }},
        {{"--no-enlarge"}, [](auto& o, bool&) { o.NoEnlarge = true; }},
        {{"--keep-dates"}, [](auto& o, bool&) { o.KeepDates = true; }},
        {{"-r"}, [](auto&, bool& recursive) { recursive = true; }},
        {{"--recursive"}, [](auto&, bool& recursive) { recursive = true; }},
        {{"--metadata", "all", "--no-enlarge", "-r", "--keep-dates", "--orientation", "ignore",
          "--progressive"},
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
        {{"--orientation", "auto"}, "--orientation"}, {{"--orientation", "EXIF"}, "--orientation"},
        {{"--orientation="}, "--orientation"},        {{"--metadata", "exif"}, "--metadata"},
        {{"--metadata", "2"}, "--metadata"},          {{"--metadata="}, "--metadata"},
        {{"--no-enlarge=yes"}, "--no-enlarge"},       {{"--keep-dates=1"}, "--keep-dates"},
        {{"--recursive=yes"}, "--recursive"},
    };
    for (const auto& [options, named] : cases) {
        QString error;
        EXPECT_FALSE(parse(options, &error)) << text(options);
        EXPECT_TRUE(error.contains(named)) << text(options) << ": " << error.toStdString();
    }
    // A value-taking option at the end has nothing to take.
    QString error;
    EXPECT_FALSE(parseBatchArguments({"-o", "out", "in", "--metadata"}, error));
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
