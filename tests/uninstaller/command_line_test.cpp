// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/command_line.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

// Checks two decisions qbuninst takes when it starts: which stage its command line asks for, and
// whether it can show windows. Each decision has a table of inputs with the expected answer. The
// command line cases pass through argumentText and then parseArgumentText, so the stage is chosen
// from one joined text and not from separate arguments. The window cases hand over platform and
// displays as plain strings, so the session the tests run in does not matter.
struct CommandCase {
    const char* name;
    QStringList arguments;
    StartMode mode;
    // Filled in for the SecondStage cases; the other modes expect no path.
    const char* dataFile;
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

// Joining puts a blank between arguments: "/u/home/a" and "b.ini" give the path "/home/a b.ini".
// The switch letter is case-sensitive and may have more text after it, so "/silent x" counts as
// "/s" while "/S" gets the advice.
TEST_P(CommandLineTest, ChoosesTheStage) {
    const CommandCase& c = GetParam();
    const StartRequest request = parseArgumentText(argumentText(c.arguments));
    EXPECT_EQ(request.mode, c.mode);
    EXPECT_EQ(request.dataFile, QString::fromUtf8(c.dataFile));
}

// The last argument makes each case's name part of its test's name, so names must be unique and
// hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandCase{"NoArguments", {u"qbuninst"_s}, StartMode::Advice, ""},
        CommandCase{"FirstStage", {u"qbuninst"_s, u"/s"_s}, StartMode::FirstStage, ""},
        CommandCase{
            "FirstStageWithMore", {u"qbuninst"_s, u"/silent"_s, u"x"_s}, StartMode::FirstStage, ""},
        CommandCase{"UpperCaseS", {u"qbuninst"_s, u"/S"_s}, StartMode::Advice, ""},
        CommandCase{"UpperCaseU", {u"qbuninst"_s, u"/U/tmp/a.ini"_s}, StartMode::Advice, ""},
        CommandCase{"OtherSwitch", {u"qbuninst"_s, u"/x"_s}, StartMode::Advice, ""},
        CommandCase{"OneCharacter", {u"qbuninst"_s, u"/"_s}, StartMode::Advice, ""},
        CommandCase{"SecondStage",
                    {u"qbinst.bin"_s, u"/u/run/user/1000/kobaru/$$$qbuninst42.ini"_s},
                    StartMode::SecondStage,
                    "/run/user/1000/kobaru/$$$qbuninst42.ini"},
        // The path is the whole rest, blanks included, whether it came as
        // one argument or several.
        CommandCase{"PathWithBlanks",
                    {u"qbuninst.bin"_s, u"/u/home/a b/c  d.ini"_s},
                    StartMode::SecondStage,
                    "/home/a b/c  d.ini"},
        CommandCase{"PathSplitIntoArguments",
                    {u"qbuninst.bin"_s, u"/u/home/a"_s, u"b.ini"_s},
                    StartMode::SecondStage,
                    "/home/a b.ini"},
        CommandCase{
            "LeadingBlanksSkipped", {u"qbuninst"_s, u""_s, u"/s"_s}, StartMode::FirstStage, ""}),
    [](const ::testing::TestParamInfo<CommandCase>& param) { return param.param.name; });


// Whether qbuninst may make windows, or must talk through the terminal: a
// QApplication without a display aborts the program.
TEST(WindowsCanShowTest, NeedsTheDisplayTheChosenPlatformConnectsTo) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool windows;
    };
    // xcb needs the X display and wayland the Wayland one; the other kind does not help. offscreen
    // and vnc need neither, and vnc is still recognised with options after its colon. In a list
    // one usable entry is enough: "wayland;xcb" with ":0" fails on the first, passes on the second
    // and gives true.
    const Case cases[] = {
        {"", "", "", false},  // ssh without X forwarding
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"xcb", "", "wayland-0", false},
        {"xcb", ":1", "", true},
        {"wayland", ":0", "", false},
        {"wayland;xcb", ":0", "", true},  // the list falls back to X11
        {"wayland-egl", "", "wayland-0", true},
        {"offscreen", "", "", true},
        {"vnc:size=800x600", "", "", true},
    };
    // These cases have no names, so a failure prints its three inputs to show which row broke.
    for (const Case& c : cases) {
        EXPECT_EQ(windowsCanShow(QString::fromUtf8(c.platform), QString::fromUtf8(c.display),
                                 QString::fromUtf8(c.wayland)),
                  c.windows)
            << "platform '" << c.platform << "' display '" << c.display << "' wayland '"
            << c.wayland << "'";
    }
}

}  // namespace
}  // namespace qbuninst
