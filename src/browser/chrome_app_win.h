// The program's application object for the browser runtime.
#pragma once

#include <windows.h>

#include "browser/runtime_interface_win.h"

namespace orvane {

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

 private:
  runtime::ShellHost* host_ = nullptr;
  wchar_t userDataDir_[MAX_PATH] = {};
  wchar_t componentsDir_[MAX_PATH] = {};
};

// The one application object, made before the process entry runs.
ChromeApp& TheChromeApp();

}  // namespace orvane
