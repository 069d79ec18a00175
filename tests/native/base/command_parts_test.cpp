/*
 * Checks the command-line helpers against a shared table of cases: the program part, that part
 * with its quotes removed, and the arguments must each match the table. UntilNul must end a wide
 * string at its first zero character.
 */
#include "base/command_parts.h"

#include <gtest/gtest.h>

#include <string>

#include "support/command_split_cases.h"

namespace orvane {
namespace {

TEST(CommandPartsTest, SplitsAsTheShellDoes) {
  for (const test::CommandSplitCase& c : test::kCommandSplitCases) {
    SCOPED_TRACE(testing::Message() << "command of " << std::wstring(c.command).size() << " chars: "
                                    << std::string(c.command, c.command + std::wstring(c.command).size()));
    EXPECT_EQ(CommandProgram(c.command), c.program);
    EXPECT_EQ(UnquoteSpaces(CommandProgram(c.command)), c.unquoted);
    EXPECT_EQ(CommandArguments(c.command), c.arguments);
  }
}

TEST(CommandPartsTest, UntilNulCutsWhereWindowsWould) {
  using namespace std::string_literals;
  // The s suffix keeps the characters after the embedded zero in the string, so the cut is really
  // tested.
  EXPECT_EQ(UntilNul(L"a.exe\0 -evil"s), L"a.exe");
  EXPECT_EQ(UntilNul(L"a.exe"), L"a.exe");
  EXPECT_EQ(UntilNul(L"\0"s), L"");
}

}  // namespace
}  // namespace orvane
