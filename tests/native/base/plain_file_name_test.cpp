/*
 * Checks which strings IsPlainFileName accepts as a single name inside one folder. A name must be
 * non-empty and must not be . or .., and it may contain no separator, drive or stream colon,
 * control character or wildcard. It may not end in a dot or a blank, and it may be at most 200
 * characters long. Non-ASCII names and names with a leading dot are accepted.
 */
#include "base/plain_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct NameCase {
  std::wstring name;
  bool plain;
};

class PlainFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PlainFileNameTest, OnlyOneNameInTheFolder) { EXPECT_EQ(IsPlainFileName(GetParam().name), GetParam().plain); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainFileNameTest,
    testing::Values(NameCase{L"Orvane", true}, NameCase{L"积分商城.lnk", true}, NameCase{L"a b.c", true},
                    NameCase{L".hidden", true}, NameCase{L"", false}, NameCase{L".", false},
                    NameCase{L"..", false}, NameCase{L"..\\..\\Windows\\x", false},
                    NameCase{L"sub/x", false}, NameCase{L"C:x", false}, NameCase{L"C:\\x", false},
                    NameCase{L"x:stream", false}, NameCase{L"a\tb", false}, NameCase{L"a?", false},
                    NameCase{L"a|b", false}, NameCase{L"name.", false}, NameCase{L"name ", false},
                    NameCase{std::wstring(200, L'n'), true}, NameCase{std::wstring(201, L'n'), false}));

}  // namespace
}  // namespace orvane
