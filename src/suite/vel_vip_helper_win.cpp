#include "suite/vel_vip_helper_win.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/gdiplus_win.h"
#include "base/kernel_handle_win.h"
#include "base/loaded_module_win.h"
#include "base/utf_convert.h"
#include "crypto/base64.h"
#include "suite/account_share_data_win.h"
#include "suite/suite_folder_win.h"
#include "suite/trusted_library_win.h"

// The suite's interfaces end through their modules, never through a destructor.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace orvane {
namespace {

class ShareDataProperties final : public AccountProperties {
 public:
  std::optional<std::u16string> ReadText(std::string_view property) override {
    std::optional<std::wstring> text = ReadAccountText(property);
    if (!text) return std::nullopt;
    return ToPageText(*text);
  }
};

class PostedWindows final : public AccountWindows {
 public:
  bool IsWindow(Window window) override { return ::IsWindow(reinterpret_cast<HWND>(window)) != FALSE; }
  void Post(Window window, unsigned message) override {
    PostMessageW(reinterpret_cast<HWND>(window), message, 0, 0);
  }
};

ShareDataProperties shareDataProperties;
PostedWindows postedWindows;

// Connects the suite's experience client and makes listener its listener.
// The shared data comes first, as the client reads through it.
void ConnectExperienceClient(idkit::IVelExpClientListener* listener) {
  AccountShareData();
  const std::wstring folder = GetSuiteFolder();
  if (folder.empty()) return;
  LoadedModule module(LoadTrustedLibrary((folder + L"\\Utils\\VelExpClient.dll").c_str(), kAccountAndNetworkModuleSearch));
  const auto create = ExportOf<idkit::CreateExpClient>(module.get(), idkit::kCreateExpClient);
  if (!create) return;
  idkit::IVelExpClient* client = create(suite::kAccountAppId, 0);
  if (!client) return;
  client->Connect(idkit::kExpClientMode);
  client->RegisterListener(listener);
  module.release();
}

// Calls the experience login manager once, unloading its module right after.
template <typename Call>
int WithLoginManager(Call call) {
  const std::wstring folder = GetSuiteFolder();
  if (folder.empty()) return 0;
  LoadedModule module(LoadTrustedLibrary((folder + L"\\Utils\\VelExpLogin.dll").c_str(), kAccountAndNetworkModuleSearch));
  const auto create = ExportOf<suite::CreateVelLoginMgr>(module.get(), suite::kCreateVelLoginMgr);
  if (!create) return 0;
  suite::IVelLoginMgr* manager = create(0, 0);
  if (!manager) return 0;
  return call(*manager);
}

}  // namespace

bool SuiteReportsLoggedIn() {
  const std::wstring name = std::wstring(kLoginStateEventPrefix) + suite::kAccountAppId;
  // Creating the event tells whether it existed: the suite holds it while
  // someone is logged in. Ours is closed again at once.
  const KernelHandle event(CreateEventW(nullptr, FALSE, FALSE, name.c_str()));
  return event && GetLastError() == ERROR_ALREADY_EXISTS;
}

CVelVipHelper& CVelVipHelper::Instance() {
  // Lives until the process ends: the suite's thread may call it to the last.
  static CVelVipHelper* const helper = new CVelVipHelper();
  return *helper;
}

CVelVipHelper::CVelVipHelper() : record_(shareDataProperties, postedWindows) {}

void CVelVipHelper::Initialise() {
  record_.InitialiseOnce(&SuiteReportsLoggedIn, [this] { ConnectExperienceClient(this); });
}

AccountView CVelVipHelper::View() {
  Initialise();
  return record_.View();
}

bool CVelVipHelper::IsLoggedIn() { return View().loggedIn != 0; }
std::wstring CVelVipHelper::GetDisplayName() { return FromPageText(View().displayName); }
std::wstring CVelVipHelper::GetVid() { return FromPageText(View().vid); }
std::wstring CVelVipHelper::GetAvatarBase64() { return AvatarFileBase64(FromPageText(View().avatarPath)); }

void CVelVipHelper::RegisterWindow(HWND window) {
  record_.RegisterWindow(reinterpret_cast<AccountWindows::Window>(window));
}

void CVelVipHelper::OnLoggedIn(const wchar_t*, intptr_t, intptr_t) { record_.OnLoggedIn(); }
void CVelVipHelper::OnLoggedOut(const wchar_t*, intptr_t) { record_.OnLoggedOut(); }

std::wstring AvatarFileBase64(const std::wstring& path) { return AvatarFileBase64(path, &LoadsAsImage); }

std::wstring AvatarFileBase64(const std::wstring& path, bool (*loadsAsImage)(const wchar_t* path)) {
  // The size first: decoding a file of any size only to refuse it would let
  // the suite's record keep the window busy with a huge file.
  WIN32_FILE_ATTRIBUTE_DATA facts{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &facts) ||
      (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || facts.nFileSizeHigh != 0 ||
      facts.nFileSizeLow > kMaxAvatarBytes) {
    return {};
  }
  if (!loadsAsImage(path.c_str())) return {};
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > kMaxAvatarBytes) return {};
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return {};
  }
  constexpr DWORD kBlock = 4096;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kBlock, bytes.size() - done));
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr) || got != want) return {};
    done += got;
  }
  const std::string text = Base64Encode(bytes);
  return AsciiToWide(text);
}

int OpenLoginDialog(HWND owner) {
  return WithLoginManager([owner](suite::IVelLoginMgr& manager) {
    return manager.OpenLoginDialog(suite::kAccountAppId,
                                   static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(owner)),
                                   suite::kLoginDialogStyle, 0);
  });
}

int Logout() {
  return WithLoginManager(
      [](suite::IVelLoginMgr& manager) { return manager.Logout(suite::kAccountAppId, 0, 0, 0); });
}

}  // namespace orvane
