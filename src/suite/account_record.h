// The suite account as the program shows it, kept for the whole process:
// the logged-in flag, display name, VID and avatar path, and the windows to
// tell when they change. The suite reports logins and logouts on a thread
// of its own while the window's thread reads the record, so every field is
// read and written under one lock, and a notification updates the whole
// record before any window hears of it.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The account's properties as the suite's shared data answers them.
class AccountProperties {
 public:
  // A text property ("user_name", "nike_name", "vid", "head_image"):
  // nothing when the read fails.
  virtual std::optional<std::u16string> ReadText(std::string_view property) = 0;

 protected:
  ~AccountProperties() = default;
};

// The windows that hear of changes, by handle value.
class AccountWindows {
 public:
  using Window = std::uintptr_t;
  virtual bool IsWindow(Window window) = 0;
  virtual void Post(Window window, unsigned message) = 0;

 protected:
  ~AccountWindows() = default;
};

inline constexpr unsigned kAccountLoginMessage = 0x8301;
inline constexpr unsigned kAccountLogoutMessage = 0x8302;

// Posts message to every window of the list; entries that are null or no
// longer windows are dropped on the way and the walk goes on.
void PostToLiveWindows(std::vector<AccountWindows::Window>& list, AccountWindows& windows,
                       unsigned message);

struct AccountView {
  int loggedIn = 0;
  std::u16string displayName;
  std::u16string vid;
  std::u16string avatarPath;
};

class AccountRecord {
 public:
  AccountRecord(AccountProperties& properties, AccountWindows& windows)
      : properties_(properties), windows_(windows) {}

  // Runs once per process, under the lock: loggedInNow tells the suite's
  // state, connect registers the record with the suite's notifications.
  void InitialiseOnce(const std::function<bool()>& loggedInNow, const std::function<void()>& connect);

  // The suite's notifications: the record changes, then every window hears.
  void OnLoggedIn();
  void OnLoggedOut();

  void RegisterWindow(AccountWindows::Window window);

  // A consistent copy of the record.
  AccountView View() const;
  bool initialised() const;

 private:
  void ReadAccountLocked();

  AccountProperties& properties_;
  AccountWindows& windows_;
  // A critical section in the suite's own tools: the same thread may come
  // back in (a notification during the registration).
  mutable std::recursive_mutex lock_;
  bool initialised_ = false;
  std::vector<AccountWindows::Window> windowList_;
  AccountView view_;
};

}  // namespace orvane
