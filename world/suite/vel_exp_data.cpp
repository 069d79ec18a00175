// The suite's shared data: the account's properties for the application id
// "safe", read from the world's account record at every call.
#include <windows.h>

#include <cwchar>
#include <string>

#include "account_world_win.h"
#include "suite/account_modules_win.h"

// The suite's interfaces end through their modules, never through a destructor.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace {

using orvane::world::WorldKey;

class ShareData final : public idkit::IShareData {
 public:
  int Initialise(const wchar_t* appId, intptr_t) override {
    appId_ = appId ? appId : L"";
    return appId_ == L"safe" ? 1 : 0;
  }
  int ReadInt(const wchar_t* key, int* value, int) override {
    if (!Known(key) || !value) return 0;
    DWORD stored = 0;
    if (!WorldKey(false).ReadDword(key, stored)) return 0;
    *value = static_cast<int>(stored);
    return 1;
  }
  int ReadText(const wchar_t* key, wchar_t* buffer, int capacity, int) override {
    if (!Known(key) || !buffer || capacity <= 0) return 0;
    std::wstring text;
    if (!WorldKey(false).ReadText(key, text)) return 0;
    // A text longer than the buffer is cut, as the suite's own readers do.
    const std::size_t length = text.size() < static_cast<std::size_t>(capacity) ? text.size() : static_cast<std::size_t>(capacity) - 1;
    wmemcpy(buffer, text.c_str(), length);
    buffer[length] = L'\0';
    return 1;
  }

 private:
  // Only keys of the initialised application id.
  bool Known(const wchar_t* key) const {
    return key && !appId_.empty() && wcsncmp(key, appId_.c_str(), appId_.size()) == 0 && key[appId_.size()] == L'.';
  }
  std::wstring appId_;
};

}  // namespace

extern "C" __declspec(dllexport) idkit::IShareData* WINAPI CreateShareData(intptr_t, intptr_t) {
  static ShareData data;
  return &data;
}
