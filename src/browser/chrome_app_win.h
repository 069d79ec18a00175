// The program's application object for the browser runtime.
#pragma once

#include <windows.h>

#include <string>

#include "browser/runtime_interface_win.h"

namespace orvane {

// The program's side of the browser application: the window that shows the
// page. The runtime knows only the application object; the application
// hands the start to the client the program gave it.
class BrowserClient {
 public:
  // The runtime has started: show startUrl, through host when it gave one.
  virtual void OnRuntimeStart(runtime::ShellHost* host, const std::wstring& startUrl) = 0;
  // Input the runtime offers before dispatching it.
  virtual void PreTranslateInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~BrowserClient() = default;
};

class ChromeApp final : public runtime::ExternalShellApp {
 public:
  ChromeApp();

  void* DeletingDestructor(unsigned int flags) override;
  bool QuerySwitch(int code) override;
  const wchar_t* GetUserDataDir() override;
  const wchar_t* GetComponentsDir() override;
  const char* GetExtraText() override;
  void SetHost(runtime::ShellHost* host) override;
  void OnStart() override;
  void OnNotify(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
  void PreTranslateInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnNotify2(intptr_t a, intptr_t b) override;

  runtime::ShellHost* host() const { return host_; }
  void SetClient(BrowserClient* client) { client_ = client; }

 private:
  runtime::ShellHost* host_ = nullptr;
  BrowserClient* client_ = nullptr;
  wchar_t userDataDir_[MAX_PATH] = {};
  wchar_t componentsDir_[MAX_PATH] = {};
};

// The one application object, made before the process entry runs.
ChromeApp& TheChromeApp();

// The start page on the deployment's web host, plain http, without a query:
// what the main window names before the application hands it the start URL.
std::wstring DefaultPageUrl();

}  // namespace orvane
