/*
 * Tests that SplitCommandLine breaks a command text into elements the way the shell does, using a
 * table of texts and their expected elements. It also checks that the elements reach
 * LaunchOptions::Parse with quoted values whole. A null or empty text gives no elements at all.
 */
#include "app/command_line_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/launch_options.h"

namespace orvane {
namespace {

struct SplitCase {
  const wchar_t* text;
  std::vector<std::wstring> elements;
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAsTheShellDoes) {
  EXPECT_EQ(SplitCommandLine(GetParam().text), GetParam().elements);
}

// The last case shows that a space after '=' ends the element, leaving "/UpdateLink=" with an
// empty value and "12" as an element of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    testing::Values(
        // An empty text has no elements, not the program's own path.
        SplitCase{L"", {}},
        SplitCase{L"/Min", {L"/Min"}},
        SplitCase{L"--type=renderer --lang=en", {L"--type=renderer", L"--lang=en"}},
        SplitCase{L"\"/ExtParam=&a=b c\" /Min", {L"/ExtParam=&a=b c", L"/Min"}},
        SplitCase{L"/UpdateLink= 12", {L"/UpdateLink=", L"12"}}));

// Null is treated like an empty text and gives no elements.
TEST(SplitCommandLineTest, NullTextHasNoElements) { EXPECT_TRUE(SplitCommandLine(nullptr).empty()); }

TEST(SplitCommandLineTest, QuotedValuesReachTheOptionsWhole) {
  LaunchOptions options;
  // The quotes keep "desk top" in one element. The expected extParam shows that Parse then drops
  // the space after '=' and the one before the closing quote.
  options.Parse(SplitCommandLine(L"\"/ExtParam= &from=desk top \" /UpdateLink=7"));
  EXPECT_EQ(options.extParam(), L"&from=desk top");
  EXPECT_EQ(options.updateLinkValue(), L"7");
}

}  // namespace
}  // namespace orvane
