#include "window/main_window_client_win.h"

#include "window/main_window_win.h"

namespace orvane {
namespace {

class MainWindowBrowserClient final : public BrowserClient {
 public:
  void OnRuntimeStart(runtime::ShellHost* host, const std::wstring& startUrl) override {
    if (!window_) {
      // Lives until the process ends; the runtime calls into it to the last.
      window_ = new CWebBrowserEvent(host);
    }
    window_->Create();
    window_->Load(startUrl);
  }

  void PreTranslateInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (window_) window_->PreTranslateInput(window, message, wParam, lParam);
  }

 private:
  CWebBrowserEvent* window_ = nullptr;
};

}  // namespace

BrowserClient& MainWindowClient() {
  static MainWindowBrowserClient client;
  return client;
}

}  // namespace orvane
