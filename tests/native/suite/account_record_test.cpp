/*
 * Exercises AccountRecord through two fakes. TableProperties answers property reads from a map and
 * logs each name asked; RecordingWindows treats any handle not in closed as live and logs each
 * post. Each test builds a record over them and calls InitialiseOnce first, with callbacks that
 * report the starting login state and count connects. It then drives OnLoggedIn, OnLoggedOut and
 * RegisterWindow and checks View, the read log and the posts. PostToLiveWindows is also checked
 * directly on a bare list.
 */
#include "suite/account_record.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// The suite's shared data as a table; properties absent from it fail.
struct TableProperties final : AccountProperties {
  // Property name to text. A name missing here makes ReadText return nullopt, standing for a
  // failed read.
  std::map<std::string, std::u16string> values;
  // Every property name asked for, in order and including failed reads, so tests can check which
  // reads happen.
  std::vector<std::string> asked;
  std::optional<std::u16string> ReadText(std::string_view property) override {
    asked.emplace_back(property);
    const auto found = values.find(std::string(property));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
};

// Windows by number; the closed ones are no longer windows.
struct RecordingWindows final : AccountWindows {
  // Handles that IsWindow reports as gone. Every other handle, 0 included, counts as a window in
  // this fake.
  std::set<Window> closed;
  // Each post as a window and message pair, in call order.
  std::vector<std::pair<Window, unsigned>> posts;
  bool IsWindow(Window window) override { return !closed.count(window); }
  void Post(Window window, unsigned message) override { posts.emplace_back(window, message); }
};

struct RecordCase {
  const char* what;
  std::map<std::string, std::u16string> properties;
  // The expected view. Only its texts are compared; loggedIn is checked against 1 directly.
  AccountView seen;
};

class AccountRecordLoginTest : public testing::TestWithParam<RecordCase> {};

TEST_P(AccountRecordLoginTest, ReadsTheAccountAtLogin) {
  const RecordCase& c = GetParam();
  TableProperties properties;
  properties.values = c.properties;
  RecordingWindows windows;
  AccountRecord record(properties, windows);
  // Starting logged out, so the texts can come only from the OnLoggedIn read.
  record.InitialiseOnce([] { return false; }, [] {});
  record.OnLoggedIn();
  const AccountView view = record.View();
  EXPECT_EQ(view.loggedIn, 1) << c.what;
  EXPECT_EQ(view.displayName, c.seen.displayName) << c.what;
  EXPECT_EQ(view.vid, c.seen.vid) << c.what;
  EXPECT_EQ(view.avatarPath, c.seen.avatarPath) << c.what;
}

// A VelU nickname shows the user name. With no name at all the fallback text shows, while vid is
// still read on its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountRecordLoginTest,
    testing::Values(
        RecordCase{"a whole account",
                   {{"nike_name", u"小明"}, {"user_name", u"xm"}, {"vid", u"1001"}, {"head_image", u"C:\\a.png"}},
                   {1, u"小明", u"1001", u"C:\\a.png"}},
        RecordCase{"a VelU nickname with a user name", {{"nike_name", u"VelU20240101"}, {"user_name", u"xm"}},
                   {1, u"xm", u"", u""}},
        RecordCase{"no nickname and no user name", {{"vid", u"7"}}, {1, u"重新登录", u"7", u""}},
        // Without the shared-data module every read fails: the event may
        // still say logged in while the texts stay empty but for the name.
        RecordCase{"shared data absent", {}, {1, u"重新登录", u"", u""}}));

TEST(AccountRecordTest, LoggedInAtStartReadsTheAccountOnceAndConnectsOnce) {
  TableProperties properties;
  properties.values = {{"nike_name", u"n"}, {"vid", u"v"}};
  RecordingWindows windows;
  AccountRecord record(properties, windows);
  int connects = 0;
  // Three calls with a logged-in start connect once and read the account once, and mark the record
  // initialised.
  for (int i = 0; i < 3; ++i) record.InitialiseOnce([] { return true; }, [&] { ++connects; });
  EXPECT_EQ(connects, 1);
  EXPECT_TRUE(record.initialised());
  const AccountView view = record.View();
  EXPECT_EQ(view.loggedIn, 1);
  EXPECT_EQ(view.displayName, u"n");
  EXPECT_EQ(view.vid, u"v");
  // A good nickname spares the user-name read.
  EXPECT_EQ(properties.asked, (std::vector<std::string>{"head_image", "nike_name", "vid"}));
}

TEST(AccountRecordTest, LoggedOutAtStartReadsNothing) {
  TableProperties properties;
  properties.values = {{"nike_name", u"n"}};
  RecordingWindows windows;
  AccountRecord record(properties, windows);
  record.InitialiseOnce([] { return false; }, [] {});
  EXPECT_EQ(record.View().loggedIn, 0);
  EXPECT_EQ(record.View().displayName, u"");
  // A logged-out start reads no property at all.
  EXPECT_TRUE(properties.asked.empty());
}

TEST(AccountRecordTest, LogoutClearsTheTextsBeforeTheWindowsHear) {
  TableProperties properties;
  properties.values = {{"nike_name", u"n"}, {"vid", u"v"}, {"head_image", u"p"}};
  RecordingWindows windows;
  AccountRecord record(properties, windows);
  record.InitialiseOnce([] { return true; }, [] {});
  // Registered after the start, so the only post this window can get is the logout one.
  record.RegisterWindow(10);
  record.OnLoggedOut();
  const AccountView view = record.View();
  EXPECT_EQ(view.loggedIn, 0);
  EXPECT_EQ(view.displayName, u"");
  EXPECT_EQ(view.vid, u"");
  EXPECT_EQ(view.avatarPath, u"");
  // One logout post, 0x8302, and nothing from the earlier logged-in start.
  EXPECT_EQ(windows.posts, (std::vector<std::pair<AccountWindows::Window, unsigned>>{{10, 0x8302}}));
}

TEST(AccountRecordTest, ClosedAndNullWindowsAreDroppedAndTheOthersStillHear) {
  TableProperties properties;
  RecordingWindows windows;
  AccountRecord record(properties, windows);
  record.InitialiseOnce([] { return false; }, [] {});
  // Handle 0 never hears, and 2 is closed when the login post goes out, so it is dropped then.
  for (AccountWindows::Window w : {1u, 0u, 2u, 3u}) record.RegisterWindow(w);
  windows.closed = {2};
  record.OnLoggedIn();
  windows.closed.clear();  // a handle reused later is not asked again
  record.OnLoggedOut();
  using Posts = std::vector<std::pair<AccountWindows::Window, unsigned>>;
  // Only 1 and 3 hear, in registration order: 0x8301 at login, 0x8302 at logout.
  EXPECT_EQ(windows.posts, (Posts{{1, 0x8301}, {3, 0x8301}, {1, 0x8302}, {3, 0x8302}}));
}

TEST(PostToLiveWindowsTest, WalksOnPastEveryDroppedEntry) {
  RecordingWindows windows;
  windows.closed = {5, 6};
  std::vector<AccountWindows::Window> list{5, 6, 0, 7, 5};
  // Both copies of 5, the closed 6 and the null 0 are all removed in one call, and 7 gets the only
  // post.
  PostToLiveWindows(list, windows, 0x8301);
  EXPECT_EQ(list, (std::vector<AccountWindows::Window>{7}));
  ASSERT_EQ(windows.posts.size(), 1u);
  EXPECT_EQ(windows.posts[0].first, 7u);
}

}  // namespace
}  // namespace orvane
