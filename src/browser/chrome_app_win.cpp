#include "browser/chrome_app_win.h"

#include <shlwapi.h>

#include <string>

#include "base/launch_options.h"
#include "base/module_path_win.h"
#include "browser/browser_install_win.h"
#include "browser/start_url.h"
#include "deployment.h"

namespace orvane {
namespace {


// Switch codes the runtime asks about that this program turns on.
constexpr int kSwitchesOn[] = {7, 12};

}  // namespace

ChromeApp::ChromeApp() {
  if (GetTempPathW(MAX_PATH, userDataDir_) != 0) {
    PathAppendW(userDataDir_, L"Orvane\\chromeshell");
  } else {
    userDataDir_[0] = L'\0';
  }
  const std::wstring components = AppFolderFile(L"components\\");
  lstrcpynW(componentsDir_, components.c_str(), MAX_PATH);
}

void* ChromeApp::DeletingDestructor(unsigned int flags) {
  // The application object lives for the whole process; the runtime never owns it.
  (void)flags;
  return this;
}

bool ChromeApp::QuerySwitch(int code) {
  for (int on : kSwitchesOn) {
    if (code == on) return true;
  }
  return false;
}

const wchar_t* ChromeApp::GetUserDataDir() { return userDataDir_; }
const wchar_t* ChromeApp::GetComponentsDir() { return componentsDir_; }
const char* ChromeApp::GetExtraText() { return ""; }
void ChromeApp::SetHost(runtime::ShellHost* host) { host_ = host; }

void ChromeApp::OnStart() {
  const std::wstring url = ComposeStartUrl(deployment::kWebHost, GetTickCount(), ProgramBaseName(),
                                           TheLaunchOptions().extParam());
  if (client_) client_->OnRuntimeStart(host_, url);
}

void ChromeApp::OnNotify(intptr_t, intptr_t, intptr_t, intptr_t) {}

void ChromeApp::PreTranslateInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (client_) client_->PreTranslateInput(window, message, wParam, lParam);
}

void ChromeApp::OnNotify2(intptr_t, intptr_t) {}

namespace {
// Constructed before wWinMain, so the browser search runs once in every process.
ChromeApp theChromeApp;
}  // namespace

ChromeApp& TheChromeApp() { return theChromeApp; }

std::wstring DefaultPageUrl() { return DefaultPageUrl(deployment::kWebHost); }

}  // namespace orvane
