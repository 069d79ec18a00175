// The account record between the suite's notification thread and the
// window's thread: also built with ThreadSanitizer.
#include "suite/account_record.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

// Shared data whose answers the notifier changes between logins.
struct ChangingProperties final : AccountProperties {
  // Round number set by the notifier before each login; every answer below is derived from it.
  std::atomic<int> serial{0};
  std::optional<std::u16string> ReadText(std::string_view property) override {
    const int now = serial.load();
    // Every known name gets a non-empty answer and the nickname never contains VelU, so a
    // logged-in view must hold three non-empty texts.
    if (property == "nike_name") return u"nick" + std::u16string(1, static_cast<char16_t>(u'a' + now % 26));
    if (property == "vid") return std::u16string(1, static_cast<char16_t>(u'0' + now % 10));
    if (property == "head_image") return u"C:\\avatar.png";
    return std::nullopt;
  }
};

// Counts posts per window and message; window 2 closes half-way.
struct CountingWindows final : AccountWindows {
  // Set by the notifier half-way through while IsWindow is being called during the walk.
  std::atomic<bool> secondClosed{false};
  std::mutex lock;
  // Posts counted per window and message, guarded by lock.
  std::map<std::pair<Window, unsigned>, int> counts;
  bool IsWindow(Window window) override { return !(window == 2 && secondClosed.load()); }
  void Post(Window window, unsigned message) override {
    std::lock_guard guard(lock);
    ++counts[{window, message}];
  }
};

TEST(AccountRecordThreadsTest, NotifierAndReadersNeverSeeAHalfWrittenRecord) {
  // 20000 login and logout pairs give the readers many chances to catch a record mid-update.
  constexpr int kRounds = 20000;
  ChangingProperties properties;
  CountingWindows windows;
  AccountRecord record(properties, windows);
  // InitialiseOnce runs on its own thread and is joined before the other threads start.
  std::thread initialiser([&] { record.InitialiseOnce([] { return false; }, [] {}); });
  initialiser.join();
  record.RegisterWindow(1);
  record.RegisterWindow(2);

  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  auto reader = [&] {
    for (unsigned turn = 0; !done.load(); ++turn) {
      // Registering the null handle 0 races with the notifier's walk over the list but adds no
      // post.
      if (turn % 64 == 0) record.RegisterWindow(0);  // registrations race with the walk too
      const AccountView view = record.View();
      const bool empty = view.displayName.empty() && view.vid.empty() && view.avatarPath.empty();
      const bool full = !view.displayName.empty() && !view.vid.empty() && !view.avatarPath.empty();
      // A view is torn if it is logged in without all three texts, or logged out with any of them.
      if ((view.loggedIn == 1 && !full) || (view.loggedIn == 0 && !empty)) ++torn;
    }
  };
  std::thread readerA(reader);
  std::thread readerB(reader);
  std::thread notifier([&] {
    for (int i = 0; i < kRounds; ++i) {
      // From round 10000 on, window 2 is closed, so it gets only the first half of the posts.
      if (i == kRounds / 2) windows.secondClosed = true;
      properties.serial = i;
      record.OnLoggedIn();
      record.OnLoggedOut();
    }
    done = true;
  });
  notifier.join();
  readerA.join();
  readerB.join();

  EXPECT_EQ(torn.load(), 0);
  // Window 1 hears every login and logout; window 2 hears only the rounds before half-way.
  EXPECT_EQ((windows.counts[{1, kAccountLoginMessage}]), kRounds);
  EXPECT_EQ((windows.counts[{1, kAccountLogoutMessage}]), kRounds);
  EXPECT_EQ((windows.counts[{2, kAccountLoginMessage}]), kRounds / 2);
  EXPECT_EQ((windows.counts[{2, kAccountLogoutMessage}]), kRounds / 2);
}

}  // namespace
}  // namespace orvane
