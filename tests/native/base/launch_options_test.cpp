/*
 * Checks how single command-line elements are classified and how LaunchOptions folds a whole
 * command line into flags and values. ClassifyArgument trims each element and matches its switch
 * name without regard to case. It returns the kind together with the text after '=', which is
 * trimmed but keeps its case. LaunchOptions::Parse applies these results in order, so a later
 * value replaces an earlier one. Every flag stays false and every value stays empty until some
 * element sets it.
 */
#include "base/launch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

struct ClassifyCase {
  const wchar_t* argument;
  ArgumentKind kind;
  const wchar_t* value;
};

class ClassifyArgumentTest : public testing::TestWithParam<ClassifyCase> {};

// Both kind and value are compared, so a kind that carries no value must come back with an empty
// one.
TEST_P(ClassifyArgumentTest, ClassifiesTheTrimmedElement) {
  const ClassifyCase& c = GetParam();
  const ClassifiedArgument result = ClassifyArgument(c.argument);
  EXPECT_EQ(result.kind, c.kind);
  EXPECT_EQ(result.value, c.value);
}

// The cases fix an order of checks. First, --type appearing anywhere, in any case, decides. Next
// come the /ExtParam= and /UpdateLink= prefixes, then /Min as the whole trimmed element. Anything
// else, including a switch with no '=', is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyArgumentTest,
    testing::Values(
        // The runtime's own child switches, and anything merely containing the letters.
        ClassifyCase{L"--type=renderer", ArgumentKind::kChildProcess, L""},
        ClassifyCase{L"--TyPe=gpu-process", ArgumentKind::kChildProcess, L""},
        ClassifyCase{L"x--TYPEy", ArgumentKind::kChildProcess, L""},
        // Containing "--type" wins over every later test.
        ClassifyCase{L"/ExtParam=--type", ArgumentKind::kChildProcess, L""},
        ClassifyCase{L"/ExtParam=&from=link", ArgumentKind::kExtParam, L"&from=link"},
        ClassifyCase{L"/extparam=&From=Link", ArgumentKind::kExtParam, L"&From=Link"},
        ClassifyCase{L"  /ExtParam=  &a=1 \t", ArgumentKind::kExtParam, L"&a=1"},
        ClassifyCase{L"/ExtParam=", ArgumentKind::kExtParam, L""},
        ClassifyCase{L"/UpdateLink=1234", ArgumentKind::kUpdateLink, L"1234"},
        ClassifyCase{L"/UPDATELINK= r-9 ", ArgumentKind::kUpdateLink, L"r-9"},
        ClassifyCase{L"/UpdateLink=", ArgumentKind::kUpdateLink, L""},
        ClassifyCase{L"/Min", ArgumentKind::kStartMinimized, L""},
        ClassifyCase{L" /mIN\n", ArgumentKind::kStartMinimized, L""},
        // "/Min" must be the whole element.
        ClassifyCase{L"/Minimize", ArgumentKind::kIgnored, L""},
        ClassifyCase{L"/Mi", ArgumentKind::kIgnored, L""},
        ClassifyCase{L"ExtParam=x", ArgumentKind::kIgnored, L""},
        ClassifyCase{L"/ExtParam", ArgumentKind::kIgnored, L""},
        ClassifyCase{L"/UpdateLink", ArgumentKind::kIgnored, L""},
        ClassifyCase{L"", ArgumentKind::kIgnored, L""},
        ClassifyCase{L"   ", ArgumentKind::kIgnored, L""}));

// With no elements nothing is classified, so the getters report the defaults.
TEST(LaunchOptionsTest, EmptyCommandLineKeepsEveryDefault) {
  LaunchOptions options;
  options.Parse({});
  EXPECT_FALSE(options.childProcess());
  EXPECT_FALSE(options.updateLink());
  EXPECT_FALSE(options.startMinimized());
  EXPECT_EQ(options.extParam(), L"");
  EXPECT_EQ(options.updateLinkValue(), L"");
}

// Only --type matters here: the other runtime switches are ignored, and updateLink stays false.
TEST(LaunchOptionsTest, RuntimeChildCommandLineSetsChildProcess) {
  LaunchOptions options;
  options.Parse({L"--type=renderer", L"--lang=zh-CN", L"--renderer-client-id=4", L"/prefetch:1"});
  EXPECT_TRUE(options.childProcess());
  EXPECT_FALSE(options.updateLink());
}

// Each later value overwrites the earlier one, and updateLink stays true once it has been set.
TEST(LaunchOptionsTest, LaterValuesReplaceEarlierOnes) {
  LaunchOptions options;
  options.Parse({L"/ExtParam=&first", L"/UpdateLink=1", L"/ExtParam=&second", L"/UpdateLink=2"});
  EXPECT_EQ(options.extParam(), L"&second");
  EXPECT_TRUE(options.updateLink());
  EXPECT_EQ(options.updateLinkValue(), L"2");
}

TEST(LaunchOptionsTest, UpdateLinkAndTypeTogetherSetBoth) {
  // The entry tests updateLink before childProcess, so this runs the campaign.
  LaunchOptions options;
  // An empty /UpdateLink= value still sets updateLink. The three kinds are kept side by side; none
  // of them clears another.
  options.Parse({L"/UpdateLink=", L"--type=renderer", L"/Min"});
  EXPECT_TRUE(options.updateLink());
  EXPECT_EQ(options.updateLinkValue(), L"");
  EXPECT_TRUE(options.childProcess());
  EXPECT_TRUE(options.startMinimized());
}

// Only the switch name is matched without case; the value after '=' keeps its letters and its
// inner blank.
TEST(LaunchOptionsTest, ValuesKeepTheirOwnCaseAndInnerSpaces) {
  LaunchOptions options;
  options.Parse({L"/EXTPARAM=&From=Desk Top"});
  EXPECT_EQ(options.extParam(), L"&From=Desk Top");
}

}  // namespace
}  // namespace orvane
