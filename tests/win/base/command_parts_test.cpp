// The portable command splitter agrees with the shell's own path functions,
// which it stands in for.
#include "base/command_parts.h"

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_split_cases.h"

namespace orvane {
namespace {

TEST(CommandPartsAgreementTest, SplitsAsTheShellsPathFunctions) {
  for (const test::CommandSplitCase& c : test::kCommandSplitCases) {
    SCOPED_TRACE(testing::Message() << "command of " << lstrlenW(c.command) << " chars");
    std::vector<wchar_t> program(c.command, c.command + lstrlenW(c.command) + 1);
    PathRemoveArgsW(program.data());
    EXPECT_EQ(CommandProgram(c.command), program.data());
    PathUnquoteSpacesW(program.data());
    EXPECT_EQ(UnquoteSpaces(CommandProgram(c.command)), program.data());
    EXPECT_EQ(CommandArguments(c.command), PathGetArgsW(c.command));
    // The table itself says what the shell does.
    EXPECT_EQ(std::wstring(program.data()), c.unquoted);
  }
}

}  // namespace
}  // namespace orvane
