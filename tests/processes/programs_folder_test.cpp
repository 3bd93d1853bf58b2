// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/programs_folder.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Each case sets up the environment and checks which applications folder programsFolder() picks,
// for one user or for all. A null dataHome or dataDirs stands for an unset variable, and the name
// becomes the test's suffix.
struct FolderCase {
    const char* name;
    const char* dataHome;
    const char* dataDirs;
    bool allUsers;
    const char* expected;
};

class ProgramsFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProgramsFolderTest, FollowsTheXdgFolders) {
    const FolderCase& c = GetParam();
    qputenv("HOME", "/home/user");
    // The environment outlives a case, so a null has to remove the variable; otherwise the value
    // of an earlier case would still be read.
    c.dataHome ? qputenv("XDG_DATA_HOME", c.dataHome) : qunsetenv("XDG_DATA_HOME");
    c.dataDirs ? qputenv("XDG_DATA_DIRS", c.dataDirs) : qunsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(programsFolder(c.allUsers), QString::fromUtf8(c.expected));
}

// In the last case "rel" is passed over as relative, and "/opt/share/" is taken before
// "/usr/share", with its trailing slash not doubled in the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramsFolderTest,
    ::testing::Values(
        FolderCase{"UserDefault", nullptr, nullptr, false, "/home/user/.local/share/applications"},
        FolderCase{"UserDataHome", "/data/", nullptr, false, "/data/applications"},
        // A relative value is not a valid XDG folder.
        FolderCase{"UserRelative", "data", nullptr, false, "/home/user/.local/share/applications"},
        FolderCase{"AllUsersDefault", nullptr, nullptr, true, "/usr/local/share/applications"},
        FolderCase{"AllUsersFirstAbsolute", nullptr, "rel:/opt/share/:/usr/share", true,
                   "/opt/share/applications"}),
    [](const ::testing::TestParamInfo<FolderCase>& param) { return param.param.name; });

}  // namespace
}  // namespace platform
