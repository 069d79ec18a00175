/*
 * Holds the suite account's view behind one recursive lock. InitialiseOnce seeds the view, the
 * login and logout notifications rewrite it and then post to the registered windows, and View
 * hands out copies.
 */
#include "suite/account_record.h"

#include "suite/account_names.h"

namespace orvane {

// erase returns the next entry, so the iterator moves on by itself after a drop and advances
// explicitly only after a post; for {A, 0, B} with B closed, only A is posted to and the list
// becomes {A}.
void PostToLiveWindows(std::vector<AccountWindows::Window>& list, AccountWindows& windows,
                       unsigned message) {
  for (auto entry = list.begin(); entry != list.end();) {
    if (*entry == 0 || !windows.IsWindow(*entry)) {
      entry = list.erase(entry);
      continue;
    }
    windows.Post(*entry, message);
    ++entry;
  }
}

void AccountRecord::InitialiseOnce(const std::function<bool()>& loggedInNow,
                                   const std::function<void()>& connect) {
  std::lock_guard guard(lock_);
  if (initialised_) return;
  // The state is taken before connect, so a notification that arrives during registration lands
  // after it and wins.
  view_.loggedIn = loggedInNow() ? 1 : 0;
  connect();
  if (view_.loggedIn) ReadAccountLocked();
  initialised_ = true;
}

void AccountRecord::ReadAccountLocked() {
  // Fields are cleared first, so a failed read leaves them empty rather than holding the previous
  // account's values.
  view_.avatarPath.clear();
  view_.displayName.clear();
  view_.vid.clear();
  if (auto avatar = properties_.ReadText("head_image")) view_.avatarPath = std::move(*avatar);
  const std::u16string nickname = properties_.ReadText("nike_name").value_or(u"");
  // The user name is read only when the nickname does not do.
  const bool nicknameDoes = !nickname.empty() && nickname.find(u"VelU") == std::u16string::npos;
  view_.displayName =
      ChooseDisplayName(nickname, nicknameDoes ? std::nullopt : properties_.ReadText("user_name"));
  if (auto vid = properties_.ReadText("vid")) view_.vid = std::move(*vid);
}

void AccountRecord::OnLoggedIn() {
  std::lock_guard guard(lock_);
  view_.loggedIn = 1;
  ReadAccountLocked();
  PostToLiveWindows(windowList_, windows_, kAccountLoginMessage);
}

void AccountRecord::OnLoggedOut() {
  std::lock_guard guard(lock_);
  view_.loggedIn = 0;
  view_.avatarPath.clear();
  view_.displayName.clear();
  view_.vid.clear();
  PostToLiveWindows(windowList_, windows_, kAccountLogoutMessage);
}

void AccountRecord::RegisterWindow(AccountWindows::Window window) {
  std::lock_guard guard(lock_);
  windowList_.push_back(window);
}

AccountView AccountRecord::View() const {
  std::lock_guard guard(lock_);
  return view_;
}

bool AccountRecord::initialised() const {
  std::lock_guard guard(lock_);
  return initialised_;
}

}  // namespace orvane
