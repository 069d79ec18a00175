/*
 * Tests LinkForCommandLine, which accepts http and https links and returns no value for file
 * paths, other schemes, a leading space, a bare scheme, an empty string or anything longer than
 * kMaxLinkLength. Quotes, spaces, control characters and NUL are percent-encoded, so the link
 * stays one argument inside the registered command's quotes. Other characters, backslashes and
 * non-ASCII text included, pass through unchanged.
 */
#include "shell/link_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(LinkTextTest, OnlyWebLinksReachACommandLineAndNeverEndItsQuotes) {
  using namespace std::string_literals;
  struct Case {
    std::wstring url;
    std::optional<std::wstring> expected;
  };
  // The row with \0 uses the s suffix, so the wstring keeps the NUL and everything after it. In
  // the last two rows, the 10-character prefix plus kMaxLinkLength - 10 gives exactly
  // kMaxLinkLength, which passes; one character more is refused.
  const Case cases[] = {
      {L"https://mall.example/item?id=3&x=%22", L"https://mall.example/item?id=3&x=%22"},
      {L"HTTP://Example/", L"HTTP://Example/"},
      {L"https://example/\u641c\u7d22", L"https://example/\u641c\u7d22"},
      // What could end the registered command's quotes or add arguments.
      {L"https://x/\" --load-extension=C:\\evil \"", L"https://x/%22%20--load-extension=C:\\evil%20%22"},
      {L"https://x/a\tb\r\nc\x7f", L"https://x/a%09b%0D%0Ac%7F"},
      {L"https://x/\0tail"s, L"https://x/%00tail"},
      // What the shell would run or open as a file.
      {L"C:\\Windows\\System32\\cmd.exe", std::nullopt},
      {L"file:///C:/Windows/System32/cmd.exe", std::nullopt},
      {L"javascript:alert(1)", std::nullopt},
      {L"mailto:a@b", std::nullopt},
      {L" https://x/", std::nullopt},
      {L"https:", std::nullopt},
      {L"", std::nullopt},
      {L"https://x/" + std::wstring(kMaxLinkLength - 10, L'a'), L"https://x/" + std::wstring(kMaxLinkLength - 10, L'a')},
      {L"https://x/" + std::wstring(kMaxLinkLength - 9, L'a'), std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(LinkForCommandLine(cases[i].url), cases[i].expected) << "case " << i;
  }
}

}  // namespace
}  // namespace orvane
