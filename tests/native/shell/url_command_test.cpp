/*
 * Tests InsertUrl, which puts the URL in place of every %1 in a command. When there is no %1, it
 * appends the URL after a space, even to an empty command. %2 does not count as a placeholder, and
 * the inserted URL is not searched again.
 */
#include "shell/url_command.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct InsertCase {
  const wchar_t* command;
  const wchar_t* url;
  const wchar_t* result;
};

class InsertUrlTest : public testing::TestWithParam<InsertCase> {};

TEST_P(InsertUrlTest, ReplacesEachPlaceholderOrAppends) {
  EXPECT_EQ(InsertUrl(GetParam().command, GetParam().url), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertUrlTest,
    testing::Values(
        InsertCase{L"\"C:\\Vel\\Velbrow.exe\" --single-argument \"%1\"", L"https://a/?b=1&c=2",
                   L"\"C:\\Vel\\Velbrow.exe\" --single-argument \"https://a/?b=1&c=2\""},
        InsertCase{L"browser.exe", L"https://a/", L"browser.exe https://a/"},
        InsertCase{L"b.exe %1 --again=%1", L"u", L"b.exe u --again=u"},
        InsertCase{L"b.exe %2", L"u", L"b.exe %2 u"},
        InsertCase{L"b.exe %1", L"x%1y", L"b.exe x%1y"},  // the URL itself is not searched
        InsertCase{L"", L"u", L" u"}));

}  // namespace
}  // namespace orvane
