// The suite's login module: a login object per user whose token, a
// "Q=...;T=...;S=...;" text, is derived from the world's account record.
// Accounts of an odd type hand out the token from the login object itself,
// the others through its token interface, so both of the program's roads
// are taken. The T part is as long as the account's "token_length" says.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <utility>
#include <cwchar>
#include <new>
#include <string>

#include "account_world_win.h"
#include "base/utf_convert.h"
#include "suite/account_modules_win.h"

// The suite's interfaces end through their modules, never through a destructor.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace {

using namespace orvane::suite;
using orvane::world::WorldKey;

std::wstring Hex(const std::wstring& text) {
  const std::string utf8 = orvane::WideToUtf8(text);
  static const wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring hex;
  for (const char raw : utf8) {
    const auto c = static_cast<unsigned char>(raw);
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

std::wstring TokenFor(const std::wstring& userName, int accountType) {
  const WorldKey key(false);
  std::wstring vid;
  key.ReadText(L"safe.vid", vid);
  DWORD length = 32;
  key.ReadDword(orvane::world::kTokenLengthValue, length);
  if (length > 4000) length = 4000;
  // T: a keyed digest of the user's name, stretched to the chosen length.
  std::uint32_t state = 2166136261u;
  for (const wchar_t c : userName) state = (state ^ static_cast<std::uint32_t>(c)) * 16777619u;
  std::wstring t;
  static const wchar_t kDigits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  while (t.size() < length) {
    state = state * 1664525u + 1013904223u;
    t += kDigits[(state >> 16) % 36];
  }
  return L"Q=u." + Hex(userName) + L";T=" + t + L";S=" + std::to_wstring(accountType) + L"." + Hex(vid) + L";";
}

int CopyToken(const std::wstring& token, wchar_t* buffer, int capacity) {
  if (!buffer || capacity <= 0 || token.size() >= static_cast<std::size_t>(capacity)) return -1;
  wmemcpy(buffer, token.c_str(), token.size());
  buffer[token.size()] = L'\0';
  return static_cast<int>(token.size());
}

class LoginObject;

class TokenInterface final : public ILoginToken {
 public:
  explicit TokenInterface(LoginObject& owner) : owner_(owner) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  int STDMETHODCALLTYPE TokenText(wchar_t* buffer, int capacity) override;

 private:
  LoginObject& owner_;
};

class LoginObject final : public ILoginObject {
 public:
  LoginObject(std::wstring userName, int accountType)
      : userName_(std::move(userName)), accountType_(accountType), token_(*this) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualGUID(id, IID_IUnknown)) {
      *object = static_cast<ILoginObject*>(this);
    } else if (IsEqualGUID(id, kTokenInterfaceId)) {
      *object = static_cast<ILoginToken*>(&token_);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Start() override {
    if (appId_ != kLoginAppId || credential_ != kLoginCredential) return E_ACCESSDENIED;
    started_ = true;
    // The suite tells its callers that the login is ready (code 40, a text).
    if (callback_) callback_->OnNotifyOuter(0, 0, 0, 40, 0, userName_.c_str(), 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCallbacks(IAccountCallbackW* first, IAccountCallbackW*) override {
    callback_ = first;
    return S_OK;
  }
  int STDMETHODCALLTYPE TokenKind() override { return accountType_ % 2 == 1 ? 1 : 0; }
  HRESULT STDMETHODCALLTYPE SetAppId(const wchar_t* appId) override {
    appId_ = appId ? appId : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCredential(const wchar_t* credential) override {
    credential_ = credential ? credential : L"";
    return S_OK;
  }
  int STDMETHODCALLTYPE TokenText(wchar_t* buffer, int capacity) override {
    if (!started_ || TokenKind() != 1) return -1;
    return CopyToken(TokenFor(userName_, accountType_), buffer, capacity);
  }

  int TokenFromInterface(wchar_t* buffer, int capacity) {
    if (!started_ || TokenKind() == 1) return -1;
    return CopyToken(TokenFor(userName_, accountType_), buffer, capacity);
  }

 private:
  std::wstring userName_;
  int accountType_;
  std::wstring appId_;
  std::wstring credential_;
  bool started_ = false;
  IAccountCallbackW* callback_ = nullptr;
  std::atomic<ULONG> references_{1};
  TokenInterface token_;
};

HRESULT TokenInterface::QueryInterface(REFIID id, void** object) { return owner_.QueryInterface(id, object); }
ULONG TokenInterface::AddRef() { return owner_.AddRef(); }
ULONG TokenInterface::Release() { return owner_.Release(); }
int TokenInterface::TokenText(wchar_t* buffer, int capacity) { return owner_.TokenFromInterface(buffer, capacity); }

class LoginModule final : public ILoginModule {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = IsEqualGUID(id, IID_IUnknown) ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SetOption(int option, VARIANT value) override {
    if (option == kLoginOptionChannel && value.vt == VT_BSTR && value.bstrVal &&
        lstrcmpW(value.bstrVal, kLoginOptionChannelText) == 0) {
      channelSet_ = true;
      return S_OK;
    }
    return E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE Start() override {
    started_ = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Shutdown() override {
    started_ = false;
    return S_OK;
  }
  ILoginObject* STDMETHODCALLTYPE CreateLogin(const wchar_t* userName, int accountType) override {
    if (!started_ || !channelSet_ || !userName || !*userName) return nullptr;
    return new (std::nothrow) LoginObject(userName, accountType);
  }

 private:
  bool started_ = false;
  bool channelSet_ = false;
};

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI LoginGetModuleW(ILoginModule** module) {
  if (!module) return E_POINTER;
  static LoginModule loginModule;
  *module = &loginModule;
  return S_OK;
}
