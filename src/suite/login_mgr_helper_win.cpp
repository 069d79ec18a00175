/*
 * Wraps the suite's login module in a process-wide helper. Initialise loads and starts it, and
 * TokenFor makes and starts a login for a user and reads its token. GetLoginToken supplies the
 * shared data's user name and type and splits the result. The helper is the login's callback, and
 * the latest login object is kept until replaced or uninitialised.
 */
#include "suite/login_mgr_helper_win.h"

#include <oleauto.h>

#include <cwchar>
#include <vector>

#include "base/loaded_module_win.h"
#include "base/utf_convert.h"
#include "suite/account_names.h"
#include "suite/account_share_data_win.h"
#include "suite/suite_folder_win.h"
#include "suite/trusted_library_win.h"

// The suite's interfaces end through their modules, never through a destructor.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace orvane {
namespace {

// A token text read from one of the login object's slots.
template <typename Source>
std::wstring ReadToken(Source& source) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(suite::kTokenTextCapacity), L'\0');
  const int length = source.TokenText(buffer.data(), suite::kTokenTextCapacity);
  // Zero, -1 and a length that fills the buffer all give an empty token; wcsnlen stops at any
  // earlier zero inside the reported length.
  if (length <= 0 || length >= suite::kTokenTextCapacity) return {};
  return std::wstring(buffer.data(), wcsnlen(buffer.data(), static_cast<std::size_t>(length)));
}

}  // namespace

int CLoginedAccount::OnNotifyOuter(intptr_t, intptr_t, intptr_t, int code, intptr_t, const wchar_t* text,
                                   intptr_t) {
  // Only codes 39 to 42 with a text reach OnNotifyText; the module is answered 0 either way.
  if (code >= 39 && code <= 42 && text) OnNotifyText(code, text);
  return 0;
}

int CLoginedAccount::OnNotifyText(int, const wchar_t*) { return 1; }

CLoginMgrHelper& CLoginMgrHelper::Instance() {
  // Lives until the process ends: the login module may call it to the last.
  static CLoginMgrHelper* const helper = new CLoginMgrHelper();
  return *helper;
}

bool CLoginMgrHelper::Initialise() {
  std::lock_guard guard(lock_);
  if (initialised_) return true;
  const std::wstring folder = GetSuiteFolder();
  if (folder.empty()) return false;
  LoadedModule module(LoadTrustedLibrary((folder + L"\\VelLogin.dll").c_str(), kAccountAndNetworkModuleSearch));
  const auto getModule = ExportOf<suite::LoginGetModuleW>(module.get(), suite::kLoginGetModuleW);
  if (!getModule) return false;
  suite::ILoginModule* loginModule = nullptr;
  // The library moves into module_ only after the module has been obtained.
  if (FAILED(getModule(&loginModule)) || !loginModule) return false;
  loginModule->Start();
  module_ = std::move(module);
  loginModule_ = loginModule;
  initialised_ = true;
  return true;
}

void CLoginMgrHelper::Uninitialise() {
  std::lock_guard guard(lock_);
  // The login object and the module are ended before module_.reset() unloads the library they came
  // from.
  if (login_) login_->Release();
  login_ = nullptr;
  if (loginModule_) {
    loginModule_->Stop();
    loginModule_->Shutdown();
  }
  loginModule_ = nullptr;
  module_.reset();
  initialised_ = false;
}

std::wstring CLoginMgrHelper::TokenFor(const std::wstring& userName, int accountType) {
  std::lock_guard guard(lock_);
  if (!Initialise()) return {};
  VARIANT channel;
  VariantInit(&channel);
  channel.vt = VT_BSTR;
  // The channel option goes as a BSTR that VariantClear frees right after SetOption.
  channel.bstrVal = SysAllocString(suite::kLoginOptionChannelText);
  loginModule_->SetOption(suite::kLoginOptionChannel, channel);
  VariantClear(&channel);
  suite::ILoginObject* login = loginModule_->CreateLogin(userName.c_str(), accountType);
  if (!login) return {};
  login->SetCallbacks(this, this);
  login->SetAppId(suite::kLoginAppId);
  login->SetCredential(suite::kLoginCredential);
  login->Start();
  // The previous login is released only after the new one has started.
  if (login_) login_->Release();
  login_ = login;
  if (login->TokenKind() == 1) return ReadToken(*login);
  // Any other token kind is read through the token interface, which is released once read.
  suite::ILoginToken* token = nullptr;
  if (FAILED(login->QueryInterface(suite::kTokenInterfaceId, reinterpret_cast<void**>(&token))) || !token) {
    return {};
  }
  std::wstring text = ReadToken(*token);
  token->Release();
  return text;
}

LoginToken GetLoginToken() {
  const std::wstring userName = ReadAccountText("user_name").value_or(L"");
  const int accountType = ReadAccountInt("account_type").value_or(0);
  // Without a user name no login is attempted and an empty LoginToken is returned.
  if (userName.empty()) return {};
  const std::wstring token = CLoginMgrHelper::Instance().TokenFor(userName, accountType);
  // "Q=a; T=b; S=c;" splits into a, b and c.
  const LoginTokenParts parts = SplitLoginToken(ToPageText(token));
  return {FromPageText(parts.q), FromPageText(parts.t), FromPageText(parts.s)};
}

}  // namespace orvane
