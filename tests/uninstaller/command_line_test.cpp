#include "uninstaller/command_line.h"

#include <gtest/gtest.h>

namespace qbuninst {
namespace {

struct CommandCase {
    const char* name;
    QStringList arguments;
    StartMode mode;
    const char* dataFile;
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, ChoosesTheStage) {
    const CommandCase& c = GetParam();
    const StartRequest request = parseArgumentText(argumentText(c.arguments));
    EXPECT_EQ(request.mode, c.mode);
    EXPECT_EQ(request.dataFile, QString::fromUtf8(c.dataFile));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandCase{"NoArguments", {"qbuninst"}, StartMode::Advice, ""},
        CommandCase{"FirstStage", {"qbuninst", "/s"}, StartMode::FirstStage, ""},
        CommandCase{"FirstStageWithMore", {"qbuninst", "/silent", "x"}, StartMode::FirstStage, ""},
        CommandCase{"UpperCaseS", {"qbuninst", "/S"}, StartMode::Advice, ""},
        CommandCase{"UpperCaseU", {"qbuninst", "/U/tmp/a.ini"}, StartMode::Advice, ""},
        CommandCase{"OtherSwitch", {"qbuninst", "/x"}, StartMode::Advice, ""},
        CommandCase{"OneCharacter", {"qbuninst", "/"}, StartMode::Advice, ""},
        CommandCase{"SecondStage",
                    {"qbinst.bin", "/u/run/user/1000/kobaru/$$$qbuninst42.ini"},
                    StartMode::SecondStage,
                    "/run/user/1000/kobaru/$$$qbuninst42.ini"},
        // The path is the whole rest, blanks included, whether it came as
        // one argument or several.
        CommandCase{"PathWithBlanks",
                    {"qbuninst.bin", "/u/home/a b/c  d.ini"},
                    StartMode::SecondStage,
                    "/home/a b/c  d.ini"},
        CommandCase{"PathSplitIntoArguments",
                    {"qbuninst.bin", "/u/home/a", "b.ini"},
                    StartMode::SecondStage,
                    "/home/a b.ini"},
        CommandCase{"LeadingBlanksSkipped", {"qbuninst", "", "/s"}, StartMode::FirstStage, ""}),
    [](const ::testing::TestParamInfo<CommandCase>& param) { return param.param.name; });

}  // namespace
}  // namespace qbuninst
