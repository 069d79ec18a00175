/*
 * Checks the script AccountPushScript builds for a login or logout push: the push function's name
 * called with one object literal whose four members come in a fixed order. A nickname's quotes,
 * backslashes, line breaks and line separators are escaped, while other characters, non-ASCII text
 * included, pass through unchanged.
 */
#include "bridge/account_state.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(AccountStateTest, PushCarriesTheFourMembersInOrder) {
  const PageAccountState state{1, u"小明", u"1001", u"iVBORw0K"};
  EXPECT_EQ(AccountPushScript(kLoginPushFunction, state),
            u"_OnUserLoginCallback_listener({\"Logined\":1, \"UserName\":\"小明\", \"VID\":\"1001\", "
            u"\"UserAvatar\":\"iVBORw0K\"})");
  // A default-built PageAccountState gives the logout form: Logined 0 and three empty strings.
  EXPECT_EQ(AccountPushScript(kLogoutPushFunction, PageAccountState{}),
            u"_OnUserLogoutCallback_listener({\"Logined\":0, \"UserName\":\"\", \"VID\":\"\", \"UserAvatar\":\"\"})");
}

struct EscapeCase {
  std::u16string name;
  std::u16string written;
};

class AccountStateEscapeTest : public testing::TestWithParam<EscapeCase> {};

// A nickname is the user's own text: it reaches the page as a string and
// never as script.
TEST_P(AccountStateEscapeTest, NamesStayInsideTheirString) {
  // Only the name varies, so any difference in the script comes from how the name is escaped.
  const PageAccountState state{1, GetParam().name, u"", u""};
  EXPECT_EQ(AccountPushScript(kLoginPushFunction, state),
            u"_OnUserLoginCallback_listener({\"Logined\":1, \"UserName\":\"" + GetParam().written +
                u"\", \"VID\":\"\", \"UserAvatar\":\"\"})");
}

// Each case pairs a nickname with how it must appear in the script; in the third, an unescaped
// quote would end the string and the object and leave alert(1) as code.
INSTANTIATE_TEST_SUITE_P(Cases, AccountStateEscapeTest,
                         testing::Values(EscapeCase{u"a\"b", u"a\\\"b"}, EscapeCase{u"a\\b", u"a\\\\b"},
                                         EscapeCase{u"x\"})+alert(1)//", u"x\\\"})+alert(1)//"},
                                         EscapeCase{u"a\u2028b", u"a\\u2028b"},
                                         EscapeCase{u"line\nbreak", u"line\\nbreak"},
                                         EscapeCase{u"重新登录", u"重新登录"}));

}  // namespace
}  // namespace orvane
