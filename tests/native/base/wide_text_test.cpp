/*
 * Checks the wide-string helpers. TrimWhiteSpace strips blanks, tabs, line breaks, vertical tabs
 * and form feeds from the two ends only. The NoCase helpers compare without regard to letter case,
 * and an empty needle is found in any text.
 */
#include "base/wide_text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(WideTextTest, TrimRemovesEveryKindOfWhiteSpaceAtBothEnds) {
  EXPECT_EQ(TrimWhiteSpace(L" \t\r\n\v\fa b\t \n"), L"a b");
  EXPECT_EQ(TrimWhiteSpace(L"   "), L"");
  EXPECT_EQ(TrimWhiteSpace(L""), L"");
}

TEST(WideTextTest, CaseInsensitiveComparisons) {
  EXPECT_TRUE(EqualsNoCase(L"/MIN", L"/min"));
  EXPECT_FALSE(EqualsNoCase(L"/min", L"/mi"));
  EXPECT_TRUE(StartsWithNoCase(L"/UpdateLink=x", L"/updatelink="));
  EXPECT_FALSE(StartsWithNoCase(L"/Up", L"/updatelink="));
  EXPECT_TRUE(ContainsNoCase(L"a--TYPE", L"--type"));
  EXPECT_FALSE(ContainsNoCase(L"-type", L"--type"));
  EXPECT_TRUE(ContainsNoCase(L"anything", L""));
}

}  // namespace
}  // namespace orvane
