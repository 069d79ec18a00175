/*
 * Checks two helpers against tables of cases. ChooseDisplayName picks between a stored nickname
 * and an optional user name. SplitLoginToken pulls the Q, T and S values out of a ';'-separated
 * token.
 */
#include "suite/account_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvane {
namespace {

// The user name is optional because reading it can fail, and a failed read differs from reading an
// empty one.
struct NameCase {
  const char* what;
  std::u16string nickname;
  std::optional<std::u16string> userName;
  std::u16string shown;
};

class DisplayNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(DisplayNameTest, ChoosesAsTheSuiteDoes) {
  const NameCase& c = GetParam();
  EXPECT_EQ(ChooseDisplayName(c.nickname, c.userName), c.shown) << c.what;
}

// A nickname containing VelU anywhere, matched case-sensitively, gives way to a readable user name
// even when that name is empty. If the user name can't be read, the nickname stays. An empty
// nickname takes the user name, and with neither one the fixed fallback text is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayNameTest,
    testing::Values(
        NameCase{"a real nickname wins", u"小明", u"xiaoming", u"小明"},
        NameCase{"a made-up nickname gives way to the user name", u"VelU12345678", u"xiaoming", u"xiaoming"},
        NameCase{"VelU anywhere in the nickname", u"myVelU", u"xiaoming", u"xiaoming"},
        NameCase{"an empty stored user name is still the name", u"VelU1", u"", u""},
        NameCase{"a made-up nickname stays when the user name cannot be read", u"VelU1", std::nullopt, u"VelU1"},
        NameCase{"no nickname, the user name", u"", u"xiaoming", u"xiaoming"},
        NameCase{"nothing at all: log in again", u"", std::nullopt, u"重新登录"},
        NameCase{"case matters: velu is a real nickname", u"velu", u"xiaoming", u"velu"}));

struct TokenCase {
  const char* what;
  std::u16string token;
  std::u16string q, t, s;
};

class TokenSplitTest : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenSplitTest, CutsTheThreeParts) {
  const TokenCase& c = GetParam();
  const LoginTokenParts parts = SplitLoginToken(c.token);
  EXPECT_EQ(parts.q, c.q) << c.what;
  EXPECT_EQ(parts.t, c.t) << c.what;
  EXPECT_EQ(parts.s, c.s) << c.what;
}

// An item counts only once a ';' closes it, and the first Q, T and S items win. Keys match exactly
// and case-sensitively, and blanks and tabs before a key are skipped. A value runs to the next ';'
// and keeps any '=' and blanks inside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenSplitTest,
    testing::Values(
        TokenCase{"every item closed", u"Q=q1;T=t1;S=s1;", u"q1", u"t1", u"s1"},
        TokenCase{"the last item unclosed is empty", u"Q=q1;T=t1;S=s1", u"q1", u"t1", u""},
        TokenCase{"any order, other items around", u"x=1;S=s;Q=q;y=;T=t;", u"q", u"t", u"s"},
        TokenCase{"a missing key", u"Q=q;S=s;", u"q", u"", u"s"},
        TokenCase{"empty values", u"Q=;T=;S=;", u"", u"", u""},
        TokenCase{"an empty token", u"", u"", u"", u""},
        TokenCase{"values may hold '=' and other keys' names", u"Q=a=S=b;T=QT=;S=c;", u"a=S=b", u"QT=", u"c"},
        TokenCase{"a longer key is not the key", u"QQ=x;Q=q;T=t;S=s;", u"q", u"t", u"s"},
        TokenCase{"keys match case", u"q=x;t=y;s=z;", u"", u"", u""},
        TokenCase{"the first of repeated items", u"Q=1;Q=2;T=t;S=s;", u"1", u"t", u"s"},
        TokenCase{"a blank after each separator", u"Q=a; T=b; S=c;", u"a", u"b", u"c"},
        TokenCase{"blanks and tabs before any key", u" Q=a;\t T=b;  S=c;", u"a", u"b", u"c"},
        TokenCase{"blanks inside and after a value stay", u"Q=a b ;T= t;S=s;", u"a b ", u" t", u"s"},
        TokenCase{"blanks alone are no item", u"Q=q; ;T=t; S=s;", u"q", u"t", u"s"},
        TokenCase{"a blank between key and '=' is another key", u"Q =x;Q=q;T=t;S=s;", u"q", u"t", u"s"}));

// A 300-character value comes back intact, so the split has no cap at that length.
TEST(TokenSplitTest, LongPartsStayWhole) {
  const std::u16string t(300, u'T');
  const LoginTokenParts parts = SplitLoginToken(u"Q=q;T=" + t + u";S=s;");
  EXPECT_EQ(parts.t, t);
}

}  // namespace
}  // namespace orvane
