// The suite's login module ("VelLogin.dll"), through which the program gets
// the login token whose three parts become the page's cookies.
#pragma once

#include <windows.h>

#include <mutex>

#include "base/loaded_module_win.h"
#include <string>

#include "suite/account_modules_win.h"

namespace orvane {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Receives the login module's account notifications; the program needs
// none of them.
class CLoginedAccount : public suite::IAccountCallbackW {
 public:
  int STDMETHODCALLTYPE OnNotifyOuter(intptr_t source, intptr_t detail, intptr_t reserved, int code,
                                      intptr_t value, const wchar_t* text, intptr_t context) override;
  virtual bool Initialise() = 0;
  virtual void Uninitialise() = 0;
  // Codes 39 to 42 that carry a text come here.
  virtual int OnNotifyText(int code, const wchar_t* text);

 protected:
  ~CLoginedAccount() = default;
};

class CLoginMgrHelper final : public CLoginedAccount {
 public:
  static CLoginMgrHelper& Instance();

  // Loads the login module and starts it; true once that has succeeded.
  bool Initialise() override;
  // Shuts the module down and unloads it; the program does not call it
  // before it ends.
  void Uninitialise() override;

  // The token text of a new login of userName, or empty.
  std::wstring TokenFor(const std::wstring& userName, int accountType);

 private:
  std::recursive_mutex lock_;
  bool initialised_ = false;
  LoadedModule module_;
  suite::ILoginObject* login_ = nullptr;
  suite::ILoginModule* loginModule_ = nullptr;
};

struct LoginToken {
  std::wstring q;
  std::wstring t;
  std::wstring s;
};

// The three cookie values of the logged-in account; all empty when there is
// no user name or no token.
LoginToken GetLoginToken();

#pragma GCC diagnostic pop

}  // namespace orvane
