#include "page_session_win.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge_script.h"
#include "frame_image_win.h"
#include "json_text.h"
#include "world_trace_win.h"
#include "base/json_document.h"
#include "base/json_scan.h"
#include "base/utf_convert.h"

namespace orvane::velbrow {
namespace {

constexpr UINT_PTR kStartPageTimer = 0x7E01;
constexpr unsigned kBrowserCloseMs = 3000;

bool IntMember(const Json::Value& object, const char* name, int& out) {
  if (!object.isObject() || !object[name].isInt()) return false;
  out = object[name].asInt();
  return true;
}

}  // namespace

PageSession::PageSession(UiQueue& queue, runtime::ShellWebBrowserEvent* sink, std::wstring userDataDir,
                         std::string makerOrigin)
    : queue_(queue),
      sink_(sink),
      userDataDir_(std::move(userDataDir)),
      makerOrigin_(std::move(makerOrigin)),
      view_(*this),
      frames_([this](std::shared_ptr<const FrameImage> frame) { view_.ShowFrame(std::move(frame)); }),
      cancel_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

PageSession::~PageSession() { Shutdown(); }

void PageSession::Start(HWND parent, const std::wstring& url) {
  url_ = WideToUtf8(url.c_str());
  if (!view_.Create(parent)) {
    Fail(runtime::kEventBrowserDied, "the browser view cannot be made under that parent");
    return;
  }
  const SIZE size = view_.WidgetSize();
  width_ = size.cx;
  height_ = size.cy;
  starter_ = std::thread([this] { StartEngine(); });
}

void PageSession::PutCookie(const GivenCookie& cookie) {
  {
    const std::lock_guard<std::mutex> lock(lock_);
    if (!prepared_) {
      pendingCookies_.push_back(cookie);
      return;
    }
  }
  // A value is read on the receiving thread once the engine has answered a
  // round trip, long after the application's call has returned; every
  // cookie takes the same way, so they are set in the order given.
  ++cookiesInFlight_;
  const bool sent = devtools_.Send("Browser.getVersion", Json::Value(), {}, [this, cookie](const CommandReply& reply) {
    // A failed round trip means the connection is ending: nothing is read.
    if (reply.result && !closing_) {
      if (const std::optional<Json::Value> params = cookie.Read()) {
        devtools_.Send("Network.setCookie", *params, PageSessionId());
      }
    }
    --cookiesInFlight_;
  });
  if (!sent) --cookiesInFlight_;
}

void PageSession::Shutdown() {
  const bool wasClosing = closing_.exchange(true);
  if (cancel_) SetEvent(cancel_.get());
  if (!wasClosing && devtools_.open()) {
    // A clean exit lets the engine save its profile.
    devtools_.Call("Browser.close", Json::Value(), {}, kBrowserCloseMs);
  }
  devtools_.Close();
  if (starter_.joinable()) starter_.join();
  devtools_.Close();
  frames_.Stop();
  engine_.Stop();
}

// Start-up thread: everything here may wait on the engine, never the UI.
void PageSession::StartEngine() {
  std::string why;
  if (!engine_.Start(cancel_.get(), endpoint_, why)) {
    if (!closing_) queue_.Post([this, why] { Fail(runtime::kEventBrowserDied, "engine: " + why); });
    return;
  }
  if (closing_) return;
  const bool opened = devtools_.Open(
      endpoint_.port, endpoint_.browserPath,
      [this](const std::string& method, const Json::Value& params, const std::string& sessionId) {
        OnEngineEvent(method, params, sessionId);
      },
      [this] {
        if (!closing_) queue_.Post([this] { Fail(runtime::kEventBrowserDied, "the engine's connection ended"); });
      });
  if (!opened) {
    if (!closing_) queue_.Post([this] { Fail(runtime::kEventBrowserDied, "no DevTools connection"); });
    return;
  }
  if (!PreparePage(why)) {
    if (!closing_) queue_.Post([this, why] { Fail(runtime::kEventBrowserDied, why); });
    return;
  }
  queue_.Post([this] {
    if (ended_ || closing_) return;
    sink_->SetBrowser(this, 0);
    if (HWND host = view_.host()) SetTimer(host, kStartPageTimer, kStartPageTimeoutMs, nullptr);
  });
  Json::Value navigate(Json::objectValue);
  navigate["url"] = url_;
  devtools_.Send("Page.navigate", navigate, PageSessionId(), [this](const CommandReply& reply) {
    // A connection that ends first is reported as such, not as a load failure.
    if (!reply.result) return;
    const std::string error = StringMember(*reply.result, "errorText").value_or("");
    if (error.empty()) return;
    queue_.Post([this, error] { Fail(runtime::kEventStartPageFailed, url_ + " " + error); });
  });
}

bool PageSession::PreparePage(std::string& why) {
  const auto must = [&](const char* method, const Json::Value& params,
                        const std::string& session) -> std::optional<Json::Value> {
    const CommandReply reply = devtools_.Call(method, params, session);
    if (!reply.result) why = std::string(method) + ": " + reply.error;
    return reply.result;
  };
  Json::Value discover(Json::objectValue);
  discover["discover"] = true;
  if (!must("Target.setDiscoverTargets", discover, {})) return false;

  Json::Value create(Json::objectValue);
  create["url"] = "about:blank";
  const std::optional<Json::Value> created = must("Target.createTarget", create, {});
  if (!created) return false;
  const std::optional<std::string> targetId = StringMember(*created, "targetId");
  if (!targetId) {
    why = "no target";
    return false;
  }
  {
    const std::lock_guard<std::mutex> lock(lock_);
    targetId_ = *targetId;
  }
  Json::Value attach(Json::objectValue);
  attach["targetId"] = *targetId;
  attach["flatten"] = true;
  const std::optional<Json::Value> attached = must("Target.attachToTarget", attach, {});
  if (!attached) return false;
  const std::optional<std::string> session = StringMember(*attached, "sessionId");
  if (!session) {
    why = "no session";
    return false;
  }
  {
    const std::lock_guard<std::mutex> lock(lock_);
    pageSessionId_ = *session;
  }

  // Every step is answered before the page loads: sent without waiting, the
  // first document can miss the bridge.
  if (!must("Page.enable", Json::Value(Json::objectValue), *session)) return false;
  if (!must("Runtime.enable", Json::Value(Json::objectValue), *session)) return false;
  for (const char* name : {kBindingName, kCloseBindingName}) {
    Json::Value binding(Json::objectValue);
    binding["name"] = name;
    if (!must("Runtime.addBinding", binding, *session)) return false;
  }
  Json::Value script(Json::objectValue);
  script["source"] = BridgeScript(makerOrigin_);
  if (!must("Page.addScriptToEvaluateOnNewDocument", script, *session)) return false;
  Json::Value focus(Json::objectValue);
  focus["enabled"] = true;
  must("Emulation.setFocusEmulationEnabled", focus, *session);
  ApplyViewport(width_, height_);

  std::vector<GivenCookie> cookies;
  {
    const std::lock_guard<std::mutex> lock(lock_);
    cookies.swap(pendingCookies_);
    prepared_ = true;
  }
  for (const GivenCookie& cookie : cookies) {
    if (const std::optional<Json::Value> params = cookie.Read()) must("Network.setCookie", *params, *session);
  }
  why.clear();
  return !closing_;
}

void PageSession::ApplyViewport(int width, int height) {
  const std::string session = PageSessionId();
  if (session.empty() || width <= 0 || height <= 0) return;
  Json::Value metrics(Json::objectValue);
  metrics["width"] = width;
  metrics["height"] = height;
  metrics["deviceScaleFactor"] = 1;
  metrics["mobile"] = false;
  devtools_.Send("Emulation.setDeviceMetricsOverride", metrics, session);
  devtools_.Send("Page.stopScreencast", Json::Value(Json::objectValue), session);
  Json::Value screencast(Json::objectValue);
  screencast["format"] = "jpeg";
  screencast["quality"] = 90;
  screencast["maxWidth"] = width;
  screencast["maxHeight"] = height;
  devtools_.Send("Page.startScreencast", screencast, session);
}

// Receiving thread: frames are acknowledged here and decoded on the
// decoder's thread; everything else goes to the UI thread in order.
void PageSession::OnEngineEvent(const std::string& method, const Json::Value& params,
                                const std::string& sessionId) {
  if (method == "Page.screencastFrame") {
    OnFrame(params);
    return;
  }
  if (method == "Target.targetCreated" && sessionId.empty()) {
    ClosePopup(params);
    return;
  }
  queue_.Post([this, method, params, sessionId] {
    if (!ended_) HandleEvent(method, params, sessionId);
  });
}

void PageSession::OnFrame(const Json::Value& params) {
  int frameSession = 0;
  if (IntMember(params, "sessionId", frameSession)) {
    Json::Value ack(Json::objectValue);
    ack["sessionId"] = frameSession;
    devtools_.Send("Page.screencastFrameAck", ack, PageSessionId());
  }
  if (std::optional<std::string> data = StringMember(params, "data")) frames_.Offer(std::move(*data));
}

void PageSession::HandleEvent(const std::string& method, const Json::Value& params,
                              const std::string& sessionId) {
  const std::string targetId = TargetId();
  const bool fromPage = !sessionId.empty() && sessionId == PageSessionId();
  if (fromPage && method == "Runtime.executionContextCreated") {
    const Json::Value& context = params["context"];
    int id = 0;
    if (!IntMember(context, "id", id)) return;
    const Json::Value& aux = context["auxData"];
    const bool mainFrame = StringMember(aux, "frameId").value_or("") == targetId;
    const bool isDefault = aux.isObject() && aux["isDefault"].isBool() && aux["isDefault"].asBool();
    if (mainFrame && isDefault && StringMember(context, "origin").value_or("") == makerOrigin_) {
      makerContexts_.insert(id);
    }
  } else if (fromPage && method == "Runtime.executionContextDestroyed") {
    int id = 0;
    if (IntMember(params, "executionContextId", id)) makerContexts_.erase(id);
  } else if (fromPage && method == "Runtime.executionContextsCleared") {
    makerContexts_.clear();
  } else if (fromPage && method == "Runtime.bindingCalled") {
    HandleBindingCall(params);
  } else if (fromPage && method == "Page.windowOpen") {
    Report(runtime::kEventNewWindow, StringMember(params, "url").value_or(""));
  } else if (fromPage && method == "Page.javascriptDialogOpening") {
    const int answer = Report(runtime::kEventDialog, StringMember(params, "message").value_or(""), 1);
    Json::Value handle(Json::objectValue);
    handle["accept"] = answer != 0;
    if (const std::optional<std::string> text = StringMember(params, "defaultPrompt")) handle["promptText"] = *text;
    SendToPage("Page.handleJavaScriptDialog", handle);
  } else if (fromPage && method == "Page.loadEventFired") {
    if (!loaded_) {
      loaded_ = true;
      if (HWND host = view_.host()) KillTimer(host, kStartPageTimer);
    }
  } else if (sessionId.empty() && method == "Target.targetDestroyed") {
    if (StringMember(params, "targetId").value_or("") == targetId && !targetId.empty() && !closing_) {
      Report(runtime::kEventPageClosed, "");
    }
  } else if (sessionId.empty() && method == "Target.targetCrashed") {
    if (StringMember(params, "targetId").value_or("") == targetId && !targetId.empty() && !crashReported_) {
      crashReported_ = true;
      Report(runtime::kEventRendererDied, StringMember(params, "status").value_or(""));
    }
  }
}

// The page's own new windows: the application decides what to open (event
// 15); the engine keeps none of them. Done here, not on the UI thread, so
// that no window lingers while the application is busy.
void PageSession::ClosePopup(const Json::Value& params) {
  const std::string targetId = TargetId();
  const Json::Value& info = params["targetInfo"];
  if (targetId.empty() || StringMember(info, "openerId").value_or("") != targetId) return;
  if (const std::optional<std::string> popup = StringMember(info, "targetId")) {
    Json::Value close(Json::objectValue);
    close["targetId"] = *popup;
    devtools_.Send("Target.closeTarget", close);
  }
}

void PageSession::HandleBindingCall(const Json::Value& params) {
  const std::string name = StringMember(params, "name").value_or("");
  int context = 0;
  // Only the maker's top-level documents may call; a frame or another
  // origin that finds a binding is not heard.
  if (!IntMember(params, "executionContextId", context) || makerContexts_.count(context) == 0) return;
  if (name == kCloseBindingName) {
    Report(runtime::kEventPageClosed, "");
    return;
  }
  if (name != kBindingName) return;
  const Json::Value& payload = params["payload"];
  // The payload escapes the text once more (up to six bytes a byte): the
  // message's own bound holds it, the text's is checked once read.
  const char* begin = nullptr;
  const char* end = nullptr;
  if (!payload.isString() || !payload.getString(&begin, &end)) return;
  // [method, text] as the bridge script's JSON.stringify wrote it, read
  // without a document: the text can be megabytes.
  const std::string_view call(begin, static_cast<std::size_t>(end - begin));
  std::vector<JsonSpan> parts;
  if (!ScanJsonArray(call, kJsonDepthLimit, parts) || parts.size() != 2 || parts[0].kind != JsonKind::kString ||
      parts[1].kind != JsonKind::kString) {
    return;
  }
  std::string method;
  std::string text;
  DecodeJsonString(call.substr(parts[0].begin, parts[0].length), method);
  DecodeJsonString(call.substr(parts[1].begin, parts[1].length), text);
  // The application reads both as C strings: an embedded zero would cut them.
  if (method.empty() || method.size() > kMaxMethodName || text.size() > kMaxPageCallText ||
      method.find('\0') != std::string::npos || text.find('\0') != std::string::npos) {
    return;
  }
  sink_->OnPageCall("reader", method.c_str(), text.c_str(), 0, 0, 0);
}

void PageSession::Fail(int code, const std::string& why) {
  if (ended_ || closing_) return;
  ended_ = true;
  if (HWND host = view_.host()) KillTimer(host, kStartPageTimer);
  Report(code, why);
  // The browser is gone for good: the loop ends, whatever the application
  // does with the news.
  PostQuitMessage(0);
}

int PageSession::Report(int code, const std::string& text, int result) {
  const std::wstring wide = Utf8ToWide(text);
  sink_->OnBrowserEvent(code, wide.c_str(), 0, 0, 0, &result);
  return result;
}

void PageSession::SendToPage(const std::string& method, const Json::Value& params) {
  const std::string session = PageSessionId();
  if (!session.empty()) devtools_.Send(method, params, session);
}

void PageSession::SendWrittenToPage(const std::string& method, std::string_view paramsJson) {
  const std::string session = PageSessionId();
  if (!session.empty()) devtools_.SendWritten(method, paramsJson, session);
}

std::string PageSession::TargetId() const {
  const std::lock_guard<std::mutex> lock(lock_);
  return targetId_;
}

std::string PageSession::PageSessionId() const {
  const std::lock_guard<std::mutex> lock(lock_);
  return pageSessionId_;
}

HWND PageSession::GetHostWindow() { return view_.host(); }

void PageSession::SetBounds(int x, int y, int width, int height) {
  if (HWND host = view_.host()) MoveWindow(host, x, y, width, height, TRUE);
}

void PageSession::CloseBrowser() {
  if (closing_.exchange(true)) return;
  if (HWND host = view_.host()) KillTimer(host, kStartPageTimer);
  const std::string targetId = TargetId();
  if (!targetId.empty()) {
    Json::Value close(Json::objectValue);
    close["targetId"] = targetId;
    devtools_.Send("Target.closeTarget", close);
  }
}

void PageSession::ShowBrowser() {
  if (HWND host = view_.host()) ShowWindow(host, SW_SHOW);
}

void PageSession::HideBrowser() {
  if (HWND host = view_.host()) ShowWindow(host, SW_HIDE);
}

void PageSession::ExecuteScript(const wchar_t* script) {
  const std::wstring_view text = script ? std::wstring_view(script) : std::wstring_view();
  if (text.empty() || text.size() > kMaxPageCallText) return;
  // Written straight from the application's text: a reply can be megabytes.
  std::string evaluate = "{\"expression\":";
  AppendJsonString(evaluate, text);
  evaluate += '}';
  if (cookiesInFlight_ > 0) {
    // A cookie given before this script is set when its round trip is back:
    // the script takes the same way, so the page never runs ahead of a
    // cookie the application set first.
    // Sent even while the window closes: it may be the reply to Close.
    const auto held = std::make_shared<const std::string>(std::move(evaluate));
    const bool sent = devtools_.Send("Browser.getVersion", Json::Value(), {}, [this, held](const CommandReply& reply) {
      if (reply.result) SendWrittenToPage("Runtime.evaluate", *held);
    });
    if (sent) return;
    evaluate = *held;
  }
  SendWrittenToPage("Runtime.evaluate", evaluate);
}

void PageSession::RunBrowserCommand(int code, intptr_t value) {
  (void)value;
  if (code != runtime::kBrowserCommandDevTools) return;
  const std::string targetId = TargetId();
  if (targetId.empty()) return;
  // The developer tools are for whoever develops the page: their address is
  // written down to open in a browser of the developer's choice.
  const std::string host = "127.0.0.1:" + std::to_string(endpoint_.port);
  const std::string address =
      "http://" + host + "/devtools/inspector.html?ws=" + host + "/devtools/page/" + targetId;
  const std::wstring wide = Utf8ToWide(address);
  OutputDebugStringW((L"Velbrow developer tools: " + wide + L"\n").c_str());
  world::AppendTrace(L"VelbrowDevTools.log", wide);
}

void PageSession::OnMouseInput(const Json::Value& event) { SendToPage("Input.dispatchMouseEvent", event); }

void PageSession::OnKeyInput(const Json::Value& event) { SendToPage("Input.dispatchKeyEvent", event); }

void PageSession::OnViewResized(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  ApplyViewport(width, height);
}

void PageSession::OnViewTimer(UINT_PTR id) {
  if (id != kStartPageTimer) return;
  if (HWND host = view_.host()) KillTimer(host, kStartPageTimer);
  if (loaded_) return;
  SendToPage("Page.stopLoading", Json::Value(Json::objectValue));
  Fail(runtime::kEventStartPageFailed, url_ + " no load within " + std::to_string(kStartPageTimeoutMs / 1000) + " s");
}

}  // namespace orvane::velbrow
