// One browser: the application's view of a page in the engine. It starts
// the engine (through the engine-owning child), prepares a page target
// (bridge binding and script, viewport, screencast, cookies), loads the
// start URL, and then carries events and page calls to the sink on the UI
// thread and the application's requests to the engine. It is the browser
// object the sink receives.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <json/json.h>

#include "base/kernel_handle_win.h"
#include "browser/runtime_interface_win.h"
#include "browser_view_win.h"
#include "cookie_records_win.h"
#include "devtools_session_win.h"
#include "engine_host_win.h"
#include "frame_decoder_win.h"
#include "ui_queue_win.h"

namespace orvane::velbrow {

// The longest argument text and method name a page call may carry (and the
// longest script run for the application). The application reads argument
// texts up to 16 MiB and still answers up to 64 MiB, so the runtime carries
// that much, as a real engine would.
inline constexpr std::size_t kMaxPageCallText = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxMethodName = 256;
// How long the start page may take to load.
inline constexpr UINT kStartPageTimeoutMs = 30000;

class PageSession final : public runtime::ShellBrowser, private ViewListener {
 public:
  PageSession(UiQueue& queue, runtime::ShellWebBrowserEvent* sink, std::wstring userDataDir,
              std::string makerOrigin);
  ~PageSession();
  PageSession(const PageSession&) = delete;
  PageSession& operator=(const PageSession&) = delete;

  // Makes the view under parent and starts the engine for url. On failure
  // the sink hears of it (from the loop) and the loop ends.
  void Start(HWND parent, const std::wstring& url);

  // A cookie for the page; kept until the page is prepared, then set.
  void PutCookie(const GivenCookie& cookie);

  // Ends the page and the engine (bounded waits); called after the loop.
  void Shutdown();

  // runtime::ShellBrowser
  HWND GetHostWindow() override;
  void SetBounds(int x, int y, int width, int height) override;
  void CloseBrowser() override;
  void ShowBrowser() override;
  void HideBrowser() override;
  void ExecuteScript(const wchar_t* script) override;
  void RunBrowserCommand(int code, intptr_t value) override;

 private:
  // ViewListener
  void OnMouseInput(const Json::Value& event) override;
  void OnKeyInput(const Json::Value& event) override;
  void OnViewResized(int width, int height) override;
  void OnViewTimer(UINT_PTR id) override;

  void StartEngine();  // on the start-up thread
  bool PreparePage(std::string& why);
  void OnEngineEvent(const std::string& method, const Json::Value& params, const std::string& sessionId);
  void OnFrame(const Json::Value& params);
  void ClosePopup(const Json::Value& params);
  void HandleEvent(const std::string& method, const Json::Value& params, const std::string& sessionId);
  void HandleBindingCall(const Json::Value& params);
  void Fail(int code, const std::string& why);
  int Report(int code, const std::string& text, int result = 0);
  void SendToPage(const std::string& method, const Json::Value& params);
  void SendWrittenToPage(const std::string& method, std::string_view paramsJson);
  void ApplyViewport(int width, int height);
  std::string TargetId() const;
  std::string PageSessionId() const;

  UiQueue& queue_;
  runtime::ShellWebBrowserEvent* sink_;
  const std::wstring userDataDir_;
  const std::string makerOrigin_;
  std::string url_;
  BrowserView view_;
  FrameDecoder frames_;
  EngineHost engine_;
  DevToolsSession devtools_;
  std::thread starter_;
  KernelHandle cancel_;
  EngineEndpoint endpoint_;

  mutable std::mutex lock_;  // guards the ids and the cookies below
  std::string targetId_;
  std::string pageSessionId_;
  bool prepared_ = false;
  std::vector<GivenCookie> pendingCookies_;

  std::atomic<bool> closing_{false};
  // Cookies whose value is read after a round trip still to come back.
  std::atomic<int> cookiesInFlight_{0};
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};

  // UI thread only.
  bool ended_ = false;
  bool loaded_ = false;
  bool crashReported_ = false;
  std::set<int> makerContexts_;
};

}  // namespace orvane::velbrow
