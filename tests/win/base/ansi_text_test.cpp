// Texts in the thread's ANSI code page, under the prefix's own code page:
// what the signature and the environment state are made of.
#include "base/ansi_text_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/utf_convert.h"

namespace orvane {
namespace {

struct AnsiCase {
  UINT codePage;
  const wchar_t* wide;
  const char* ansi;
  const char* utf8;  // the same text as the page sends it
};

TEST(AnsiTextTest, ConvertsWithTheThreadsCodePage) {
  const AnsiCase cases[] = {
      {1252, L"caf\u00e9 \u20ac", "caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac"},
      // A character the code page cannot hold becomes its default character.
      {1252, L"\u4e2d", "?", "\xe4\xb8\xad"},
      {936, L"\u4e2d\u6587", "\xd6\xd0\xce\xc4", "\xe4\xb8\xad\xe6\x96\x87"},
      {936, L"\u73af\u5883\u6b63\u5e38", "\xbb\xb7\xbe\xb3\xd5\xfd\xb3\xa3",
       "\xe7\x8e\xaf\xe5\xa2\x83\xe6\xad\xa3\xe5\xb8\xb8"},
  };
  EXPECT_EQ(ToAnsi(L"plain ASCII"), "plain ASCII");
  EXPECT_EQ(FromAnsi("plain ASCII"), L"plain ASCII");
  EXPECT_EQ(ToAnsi(L""), "");
  EXPECT_EQ(FromAnsi(""), L"");
  // Zeros inside a text are kept: lengths, not terminators, bound it.
  EXPECT_EQ(ToAnsi(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));

  int checked = 0;
  for (const AnsiCase& c : cases) {
    if (c.codePage != GetACP()) continue;
    SCOPED_TRACE(c.ansi);
    EXPECT_EQ(ToAnsi(c.wide), c.ansi);
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    if (std::string(c.ansi) != "?") {
      EXPECT_EQ(FromAnsi(c.ansi), c.wide);
    }
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no case for the prefix's code page " << GetACP();
}

// What the page's UTF-8 becomes for the exchange: ASCII keeps its bytes in
// every code page, other text goes through the code page as wide text does.
TEST(AnsiTextTest, Utf8TextInTheThreadsCodePage) {
  const std::string ascii[] = {"", "QUJD+/==", std::string("a\0b", 3), std::string(1, '\x7f')};
  for (const std::string& text : ascii) EXPECT_EQ(Utf8ToAnsi(text), text);
  // Ill-formed UTF-8 stands for U+FFFD, as it does in every other conversion.
  const std::string replacement = ToAnsi(L"\ufffd");
  ASSERT_FALSE(replacement.empty());
  EXPECT_EQ(Utf8ToAnsi("\xc0"), replacement);
  EXPECT_EQ(Utf8ToAnsi("a\xe4\xb8"), "a" + replacement);
  EXPECT_EQ(Utf8ToAnsi("\xed\xa0\x80z"), replacement + replacement + replacement + "z");
  EXPECT_EQ(Utf8ToAnsi(std::string("\xc3\xa9\0", 3)), ToAnsi(std::wstring(L"\u00e9\0", 2)));
}

// The code page 936 entry says so in ORVANE_EXPECT_CODEPAGE, so that it
// cannot pass under the prefix's default code page unnoticed.
TEST(AnsiTextTest, RunsUnderTheCodePageItWasMeantFor) {
  const char* expected = std::getenv("ORVANE_EXPECT_CODEPAGE");
  if (!expected) GTEST_SKIP() << "no code page asked for";
  EXPECT_EQ(std::to_string(GetACP()), expected) << "LC_ALL did not reach Wine";
}

}  // namespace
}  // namespace orvane
