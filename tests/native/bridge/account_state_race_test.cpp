// GetLoginStatus and the pushes against the suite's notification thread:
// every answer is one whole login or one whole logout.
#include "bridge/account_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace orvane {
namespace {

// Answers three property names with fixed values and every other name with nullopt, so each login
// the notifier pushes reads the same alice and 7 values.
struct FixedAccount final : AccountProperties {
  std::optional<std::u16string> ReadText(std::string_view property) override {
    if (property == "nike_name") return u"alice";
    if (property == "vid") return u"7";
    if (property == "head_image") return u"C:\\alice.png";
    return std::nullopt;
  }
};

// Reports every window as absent and ignores every post, so the test sees the record only through
// View.
struct NoWindows final : AccountWindows {
  bool IsWindow(Window) override { return false; }
  void Post(Window, unsigned) override {}
};

const std::u16string kLoggedIn = u"\"Logined\":1, \"UserName\":\"alice\", \"VID\":\"7\", \"UserAvatar\":\"QUxJQ0U=\"";
const std::u16string kLoggedOut = u"\"Logined\":0, \"UserName\":\"\", \"VID\":\"\", \"UserAvatar\":\"\"";

TEST(AccountStateRaceTest, ALogoutRacingTheStatusNeverGivesAMixedAnswer) {
  FixedAccount properties;
  NoWindows windows;
  AccountRecord record(properties, windows);
  record.InitialiseOnce([] { return true; }, [] {});
  // Only alice's image path maps to the avatar text in kLoggedIn; any other path gives text
  // matching neither constant, so a login read with the wrong path counts as mixed.
  const auto avatar = [](const std::u16string& path) {
    return path == u"C:\\alice.png" ? std::u16string(u"QUxJQ0U=") : std::u16string(u"wrong path");
  };

  std::atomic<bool> done{false};
  // Alternates logout and login 20000 times while the main thread keeps reading; done tells the
  // reader loop to stop.
  std::thread notifier([&] {
    for (int i = 0; i < 20000; ++i) {
      record.OnLoggedOut();
      record.OnLoggedIn();
    }
    done = true;
  });
  int mixed = 0, loggedIn = 0, loggedOut = 0;
  // Each pass takes one View and formats it; fields taken partly from each state match neither
  // constant and are counted as mixed.
  while (!done.load()) {
    const std::u16string members = AccountStateData(PageAccountStateFrom(record.View(), avatar)).members();
    if (members == kLoggedIn) {
      ++loggedIn;
    } else if (members == kLoggedOut) {
      ++loggedOut;
    } else {
      ++mixed;
    }
  }
  notifier.join();

  EXPECT_EQ(mixed, 0);
  // Fails if the notifier finished before a single read, since mixed == 0 would then prove
  // nothing.
  EXPECT_GT(loggedIn + loggedOut, 0);
}

}  // namespace
}  // namespace orvane
