// Texts in the thread's ANSI code page, under the prefix's own code page:
// what the signature and the environment state are made of.
#include "base/ansi_text_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct AnsiCase {
  UINT codePage;
  const wchar_t* wide;
  const char* ansi;
};

TEST(AnsiTextTest, ConvertsWithTheThreadsCodePage) {
  const AnsiCase cases[] = {
      {1252, L"caf\u00e9 \u20ac", "caf\xe9 \x80"},
      // A character the code page cannot hold becomes its default character.
      {1252, L"\u4e2d", "?"},
      {936, L"\u4e2d\u6587", "\xd6\xd0\xce\xc4"},
      {936, L"\u73af\u5883\u6b63\u5e38", "\xbb\xb7\xbe\xb3\xd5\xfd\xb3\xa3"},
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
    if (std::string(c.ansi) != "?") {
      EXPECT_EQ(FromAnsi(c.ansi), c.wide);
    }
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no case for the prefix's code page " << GetACP();
}

}  // namespace
}  // namespace orvane
