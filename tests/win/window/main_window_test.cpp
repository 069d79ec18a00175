// The main window driven as the runtime drives it, with a runtime double
// that records every call and makes a real host window with a render widget.
#include "window/main_window_win.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/module_path_win.h"
#include "base/utf_convert.h"
#include "base/window_utils_win.h"
#include "bridge/account_cookies_win.h"
#include "deployment.h"
#include "campaign/program_records_win.h"
#include "support/lnk_info_win.h"
#include "support/message_pump_win.h"
#include "support/registry_value_win.h"

namespace orvane {
namespace {

// A ShellBrowser double: each call is written to calls as text, scripts passed to ExecuteScript go
// to scripts apart from them, and the host window is a real STATIC child of the given parent.
class RecordingBrowser final : public runtime::ShellBrowser {
 public:
  explicit RecordingBrowser(HWND parent, bool withRenderWidget) {
    host_ = CreateWindowExW(0, L"STATIC", L"host", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    // Show needs this render widget child: without it Show closes the window, as
    // ShowingWithoutABrowserOrRenderWidgetCloses checks.
    if (withRenderWidget) {
      WNDCLASSW widgetClass{};
      widgetClass.lpfnWndProc = DefWindowProcW;
      widgetClass.hInstance = GetModuleHandleW(nullptr);
      widgetClass.lpszClassName = L"Chrome_RenderWidgetHostHWND";
      // Once the class exists, later registrations fail and the return is not checked, so every
      // later double reuses the class.
      RegisterClassW(&widgetClass);
      CreateWindowExW(0, L"Chrome_RenderWidgetHostHWND", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                      host_, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
  }
  // PreTranslateInput treats keys sent to this window as meant for the browser view; see the
  // Alt+F4 and Control+F12 tests.
  HWND GetHostWindow() override { return host_; }
  void SetBounds(int x, int y, int width, int height) override {
    calls.push_back("SetBounds " + std::to_string(x) + "," + std::to_string(y) + "," +
                    std::to_string(width) + "," + std::to_string(height));
  }
  void CloseBrowser() override { calls.push_back("CloseBrowser"); }
  void ShowBrowser() override { calls.push_back("ShowBrowser"); }
  void HideBrowser() override { calls.push_back("HideBrowser"); }
  void ExecuteScript(const wchar_t* script) override { scripts.emplace_back(script); }
  // Recorded as "RunBrowserCommand code,value"; Control+F12 shows up as "RunBrowserCommand 4,0".
  void RunBrowserCommand(int code, intptr_t value) override {
    calls.push_back("RunBrowserCommand " + std::to_string(code) + "," + std::to_string(value));
  }

  std::vector<std::string> calls;
  std::vector<std::wstring> scripts;

 private:
  // Goes when its parent window is destroyed; the double never destroys it itself.
  HWND host_;
};

// A ShellHost double: CreateBrowser only keeps its arguments, and cookie records are flattened
// into strings that tests compare.
class RecordingHost final : public runtime::ShellHost {
 public:
  // Makes no browser; tests hand one over afterwards with SetBrowser.
  void CreateBrowser(runtime::ShellWebBrowserEvent* givenSink, HWND givenParent,
                     const wchar_t* givenUrl, intptr_t value0, intptr_t value1) override {
    sink = givenSink;
    parent = givenParent;
    url = givenUrl;
    values = {value0, value1};
  }
  void Reserved1() override {}
  // Cookie records as "<kind> <url> <name>=<value> <domain> <path> <expires>".
  void PutRecord(int kind, const void* record) override {
    // Short records are written with the prefix 1 and long ones with 7; the expiry goes to
    // expires, index by index, so the record text holds no time. Any other kind is ignored.
    if (kind == runtime::kCookieRecord) {
      const auto& cookie = *static_cast<const runtime::CookieRecord*>(record);
      records.push_back("1 " + std::string(cookie.url) + " " + cookie.name + "=" + cookie.value + " " +
                        cookie.domain + " " + cookie.path);
      expires.emplace_back(cookie.expires);
    } else if (kind == runtime::kLongCookieRecord) {
      const auto& cookie = *static_cast<const runtime::LongCookieRecord*>(record);
      // The long value is taken for exactly valueLength bytes, so a 300-character value comes out
      // whole.
      records.push_back("7 " + std::string(cookie.url) + " " + cookie.name + "=" +
                        std::string(cookie.value, cookie.valueLength) + " " + cookie.domain + " " + cookie.path);
      expires.emplace_back(cookie.expires);
    }
  }

  // Null until CreateBrowser runs; Load must set it to the window itself.
  runtime::ShellWebBrowserEvent* sink = nullptr;
  HWND parent = nullptr;
  std::wstring url;
  std::vector<intptr_t> values;
  std::vector<std::string> records;
  std::vector<std::string> expires;
};

// Builds the page's argument array: members become a JSON object, quotes and backslashes are
// escaped, and the object goes in as a string after a 0. Args of "width":400 gives
// [0,"{\"width\":400}"]; empty members give [0,"{}"].
std::string Args(const std::string& members) {
  std::string escaped;
  for (char c : members) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return "[0,\"{" + escaped + "}\"]";
}

// Each test gets a freshly created, hidden main window, with no browser until GiveBrowser.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // host_ is declared first, so it is destroyed after the window that points at it.
    window_ = std::make_unique<CWebBrowserEvent>(&host_);
    ASSERT_NE(window_->Create(), nullptr);
  }
  void GiveBrowser(bool withRenderWidget = true) {
    browser_ = std::make_unique<RecordingBrowser>(window_->hwnd(), withRenderWidget);
    window_->SetBrowser(browser_.get(), 0);
  }
  void Call(const char* method, const std::string& members) {
    // Every call goes to the object named reader; calls to any other object get no reply, as
    // RepliesGoToThePageInOrder shows.
    window_->OnPageCall("reader", method, Args(members).c_str(), 0, 0, 0);
  }
  // IsWindow is checked as well, since a closed window's handle may still be held.
  bool Alive() const { return window_->hwnd() && IsWindow(window_->hwnd()); }

  RecordingHost host_;
  std::unique_ptr<CWebBrowserEvent> window_;
  std::unique_ptr<RecordingBrowser> browser_;
};

TEST_F(MainWindowTest, IsAHiddenBorderlessAppWindow) {
  wchar_t className[64] = {};
  GetClassNameW(window_->hwnd(), className, 64);
  EXPECT_STREQ(className, L"VelOrvane");
  wchar_t title[64] = {};
  GetWindowTextW(window_->hwnd(), title, 64);
  EXPECT_STREQ(title, L"Orvane");
  // Top-level windows always get WS_CLIPSIBLINGS, so it is masked off; what remains must be
  // exactly popup, clip-children and minimize box, with no caption or border.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(window_->hwnd(), GWL_STYLE)) &
                ~static_cast<DWORD>(WS_CLIPSIBLINGS),
            static_cast<DWORD>(WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(window_->hwnd(), GWL_EXSTYLE)) & WS_EX_APPWINDOW,
            static_cast<DWORD>(WS_EX_APPWINDOW));
  // Nothing shows until the page calls Show.
  EXPECT_FALSE(IsWindowVisible(window_->hwnd()));
}

TEST_F(MainWindowTest, LoadAsksTheRuntimeForTheBrowserView) {
  window_->Load(L"https://www.orvane.localhost:8443/orvane.html?t=1&appname=Orvane");
  // Compared through the base pointer, since the sink the host gets is the window's
  // ShellWebBrowserEvent part.
  EXPECT_EQ(host_.sink, static_cast<runtime::ShellWebBrowserEvent*>(window_.get()));
  EXPECT_EQ(host_.parent, window_->hwnd());
  EXPECT_EQ(host_.url, L"https://www.orvane.localhost:8443/orvane.html?t=1&appname=Orvane");
  // Load passes 0 and 1 as the two extra values.
  EXPECT_EQ(host_.values, (std::vector<intptr_t>{0, 1}));
  EXPECT_EQ(window_->pageUrl(), host_.url);
}

TEST_F(MainWindowTest, KeepsTheFirstBrowserOnly) {
  GiveBrowser();
  RecordingBrowser other(window_->hwnd(), true);
  // The second browser is ignored; the window keeps the one it was given first.
  window_->SetBrowser(&other, 0);
  EXPECT_EQ(window_->browser(), browser_.get());
}

TEST_F(MainWindowTest, ShowSizesCentresAndShowsTheWindow) {
  GiveBrowser();
  Call("Show", R"("callbackName":"cb","width":800,"height":600)");
  ASSERT_TRUE(IsWindowVisible(window_->hwnd()));
  const int dpi = GetDpi();
  RECT rect{};
  GetWindowRect(window_->hwnd(), &rect);
  // Sizes scale from 96 dpi: 800 wide at 144 dpi is 800 * 144 / 96 = 1200 pixels.
  EXPECT_EQ(rect.right - rect.left, 800 * dpi / 96);
  EXPECT_EQ(rect.bottom - rect.top, 600 * dpi / 96);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromWindow(window_->hwnd(), MONITOR_DEFAULTTONEAREST), &info);
  // Centred on the work area, within one pixel to allow for halves rounded down.
  EXPECT_NEAR((rect.left + rect.right) / 2, (info.rcWork.left + info.rcWork.right) / 2, 1);
  EXPECT_NEAR((rect.top + rect.bottom) / 2, (info.rcWork.top + info.rcWork.bottom) / 2, 1);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn returns ERROR when the window has no region, so Show must have set one.
  EXPECT_NE(GetWindowRgn(window_->hwnd(), region), ERROR);
  DeleteObject(region);
  EXPECT_EQ(browser_->scripts, (std::vector<std::wstring>{L"cb({\"code\":0})"}));
  EXPECT_NE(std::find(browser_->calls.begin(), browser_->calls.end(), "ShowBrowser"), browser_->calls.end());
  // With a browser and its render widget, the window survives Show once the queue is pumped.
  test::PumpFor(50);
  EXPECT_TRUE(Alive());
}

// SendInput changes the real button state, which is what the drag code sees.
void PressLeftButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof(input));
}

// Pumps until the window's top-left corner is at (x, y), or a second passes.
POINT PumpUntilAt(HWND window, int x, int y) {
  RECT rect{};
  // Returns the last position seen even when (x, y) was not reached, so the caller's check shows
  // where the window stopped.
  for (int round = 0; round < 50; ++round) {
    test::PumpFor(50);
    GetWindowRect(window, &rect);
    if (rect.left == x && rect.top == y) break;
  }
  return {rect.left, rect.top};
}

TEST_F(MainWindowTest, APageDrivenDragFollowsTheMouseUntilTheButtonIsUp) {
  GiveBrowser();
  Call("Show", R"("width":400,"height":300)");
  const HWND window = window_->hwnd();
  // The window starts at (100, 100); the cursor below sits 50 pixels into it on each axis.
  SetWindowPos(window, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The user presses on the page's title area, 50 pixels into the window.
  SetCursorPos(150, 150);
  PressLeftButton(true);
  test::PumpFor(50);
  // MoveStart comes while the button is down and after its press has been pumped through.
  Call("MoveStart", "");
  // The window keeps the 50-pixel offset: cursor (250, 180) puts its corner at (200, 130), and
  // (260, 200) puts it at (210, 150).
  SetCursorPos(250, 180);
  POINT at = PumpUntilAt(window, 200, 130);
  EXPECT_EQ(at.x, 200);
  EXPECT_EQ(at.y, 130);
  SetCursorPos(260, 200);
  at = PumpUntilAt(window, 210, 150);
  EXPECT_EQ(at.x, 210);
  EXPECT_EQ(at.y, 150);
  // Both buttons up: the drag ends by itself, and the window stays put.
  PressLeftButton(false);
  test::PumpFor(50);
  // Had the drag gone on, this cursor would have put the corner at (350, 350).
  SetCursorPos(400, 400);
  test::PumpFor(50);
  test::PumpFor(50);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 210);
  EXPECT_EQ(rect.top, 150);
}

TEST_F(MainWindowTest, MoveEndStopsTheDragAtOnce) {
  GiveBrowser();
  Call("Show", R"("width":400,"height":300)");
  const HWND window = window_->hwnd();
  SetWindowPos(window, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetCursorPos(150, 150);
  PressLeftButton(true);
  test::PumpFor(50);
  Call("MoveStart", "");
  // MoveEnd comes right after MoveStart with the button still down; if the drag were alive, the
  // move to (300, 300) would put the corner at (250, 250).
  Call("MoveEnd", "");
  SetCursorPos(300, 300);
  test::PumpFor(50);
  test::PumpFor(50);
  // Released only after the pumps, so MoveEnd alone can have stopped the drag.
  PressLeftButton(false);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 100);
}

TEST_F(MainWindowTest, WindowStateIsTwoTightMembers) {
  GiveBrowser();
  Call("Show", R"("width":400,"height":300)");
  Call("Minimize", "");
  Call("GetWindowState", R"("callbackName":"cb")");
  ASSERT_FALSE(browser_->scripts.empty());
  // Wine may keep a minimised window in the foreground; the form is what counts.
  const std::wstring focus = GetForegroundWindow() == window_->hwnd() ? L"1" : L"0";
  // The reply's data holds exactly iconic and focus, with no spaces inside it.
  EXPECT_EQ(browser_->scripts.back(), L"cb({\"code\":0, \"data\":{\"iconic\":1,\"focus\":" + focus + L"}})");
}

// The current user's desktop folder, asked for without creating it, joined with name.
std::wstring DesktopFile(const wchar_t* name) {
  wchar_t desktop[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOP, FALSE);
  return std::wstring(desktop) + L"\\" + name;
}

TEST_F(MainWindowTest, CreateShortcutPutsALinkToTheProgramOnTheDesktop) {
  GiveBrowser();
  SHCreateDirectoryExW(nullptr, ApplicationFolder().c_str(), nullptr);
  // Cleared so the CreateTime read below can only come from this call.
  DeleteIniValue(L"Link", L"CreateTime");
  // Read at the end to see the program path that CreateShortcut records.
  test::ScopedRegistryValue path(HKEY_CURRENT_USER, L"SOFTWARE\\Orvane", L"Path");
  const std::wstring link = DesktopFile(L"Orvane.lnk");
  // Removed so the link examined is the one this call makes.
  DeleteFileW(link.c_str());
  // With no name the link is Orvane.lnk, and param becomes its command line arguments.
  Call("CreateShortcut", R"("callbackName":"cb","param":"/ExtParam=&from=page")");
  EXPECT_EQ(browser_->scripts.back(), L"cb({\"code\":0})");
  const auto fields = test::LnkInfoFields(link);
  ASSERT_FALSE(fields.empty()) << "no link at the desktop's Orvane.lnk";
  EXPECT_EQ(fields.at("Local path"), WideToUtf8(ProcessImageFileName()));
  EXPECT_EQ(fields.at("Command line arguments"), "/ExtParam=&from=page");
  EXPECT_EQ(fields.count("Description"), 0u);
  EXPECT_EQ(fields.count("Icon location"), 0u);
  // CreateTime must be within five seconds of now.
  EXPECT_NEAR(static_cast<double>(ReadIniTime(L"Link", L"CreateTime")), static_cast<double>(NowSeconds()), 5.0);
  EXPECT_EQ(path.ReadString(), ProcessImageFileName());
  DeleteFileW(link.c_str());
}

TEST_F(MainWindowTest, CreateShortcutNamesAndRefusals) {
  GiveBrowser();
  struct NameCase {
    const char* members;
    const wchar_t* file;  // what appears on the desktop, or null
  };
  // A .lnk extension is kept in any letter case and anything else gets .lnk appended; device names
  // with or without an extension, a trailing dot, path steps, a drive path and an empty name make
  // no file.
  for (const NameCase& c : {NameCase{R"("name":"积分商城")", L"积分商城.lnk"},
                            NameCase{R"("name":"Mall.url")", L"Mall.url.lnk"},
                            NameCase{R"("name":"Mall.LNK")", L"Mall.LNK"},
                            NameCase{R"("name":"CON")", nullptr},
                            NameCase{R"("name":"nul.txt")", nullptr},
                            NameCase{R"("name":"Report.")", nullptr},
                            NameCase{R"("name":"..\\..\\Escaped")", nullptr},
                            NameCase{R"("name":"C:\\Escaped")", nullptr},
                            NameCase{R"("name":"")", nullptr}}) {
    SCOPED_TRACE(c.members);
    // Refused names still get code 0, so refusals show only on the desktop.
    Call("CreateShortcut", std::string(c.members) + R"(,"callbackName":"cb")");
    EXPECT_EQ(browser_->scripts.back(), L"cb({\"code\":0})");
    if (c.file) {
      EXPECT_NE(GetFileAttributesW(DesktopFile(c.file).c_str()), INVALID_FILE_ATTRIBUTES);
      // Each link is removed so the next case and later runs start without it.
      DeleteFileW(DesktopFile(c.file).c_str());
    }
  }
  EXPECT_EQ(GetFileAttributesW(L"C:\\Escaped.lnk"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(L"C:\\users\\Escaped.lnk"), INVALID_FILE_ATTRIBUTES);
}

// A page naming a user's file on the desktop gets a link beside it; a file
// of the link's own name that is not a link stays as it was.
TEST_F(MainWindowTest, CreateShortcutNeverReplacesAUsersFile) {
  GiveBrowser();
  struct UserFile {
    const wchar_t* name;
    std::string bytes;
  };
  const UserFile files[] = {{L"Report.docx", "PK\x03\x04 the user's report"},
                            {L"notes.txt", "the user's notes"},
                            {L"photo.JPG", "\xFF\xD8\xFF the user's photo"},
                            {L"Kept.lnk", "not a link, though named so"}};
  for (const UserFile& file : files) {
    // Any stale "<name>.lnk" beside the file is removed, so the links found below are this test's.
    std::ofstream(std::filesystem::path(DesktopFile(file.name)), std::ios::binary) << file.bytes;
    DeleteFileW((DesktopFile(file.name) + L".lnk").c_str());
  }
  for (const UserFile& file : files) {
    SCOPED_TRACE(WideToUtf8(file.name));
    // The page names the user's file itself; the file's bytes must come back unchanged.
    Call("CreateShortcut", R"("name":")" + WideToUtf8(file.name) + R"(","callbackName":"cb")");
    EXPECT_EQ(browser_->scripts.back(), L"cb({\"code\":0})");
    std::ifstream kept(std::filesystem::path(DesktopFile(file.name)), std::ios::binary);
    std::ostringstream read;
    read << kept.rdbuf();
    EXPECT_EQ(read.str(), file.bytes);
  }
  // Each of these three gets a link beside it; .at throws, failing the test, if the link has no
  // local path.
  for (const wchar_t* link : {L"Report.docx.lnk", L"notes.txt.lnk", L"photo.JPG.lnk"}) {
    EXPECT_EQ(test::LnkInfoFields(DesktopFile(link)).at("Local path"), WideToUtf8(ProcessImageFileName()));
    DeleteFileW(DesktopFile(link).c_str());
  }
  // Kept.lnk already ends in .lnk, so the link would be that user's file itself; the file is left
  // alone and no Kept.lnk.lnk is made either.
  EXPECT_EQ(GetFileAttributesW(DesktopFile(L"Kept.lnk.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
  for (const UserFile& file : files) DeleteFileW(DesktopFile(file.name).c_str());
}

// This program carries no shadow image: the window goes without a shadow,
// shows and moves all the same.
TEST_F(MainWindowTest, WithoutTheShadowImageThereIsNoShadow) {
  // No shadow window exists from creation on, and none titled ShadowEdge appears after Show and a
  // move.
  EXPECT_EQ(window_->shadowWindow(), nullptr);
  GiveBrowser();
  Call("Show", R"("width":400,"height":300)");
  SetWindowPos(window_->hwnd(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  test::PumpFor(50);
  EXPECT_TRUE(Alive());
  EXPECT_TRUE(IsWindowVisible(window_->hwnd()));
  EXPECT_EQ(FindWindowW(nullptr, L"ShadowEdge"), nullptr);
}

TEST_F(MainWindowTest, ShowAtTheBottomRightWhenAsked) {
  GiveBrowser();
  Call("Show", R"("width":400,"height":300,"force_rb":1)");
  RECT rect{};
  GetWindowRect(window_->hwnd(), &rect);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromWindow(window_->hwnd(), MONITOR_DEFAULTTONEAREST), &info);
  // force_rb puts the right and bottom edges exactly on the work area's.
  EXPECT_EQ(rect.right, info.rcWork.right);
  EXPECT_EQ(rect.bottom, info.rcWork.bottom);
}

TEST_F(MainWindowTest, ShowingWithoutABrowserOrRenderWidgetCloses) {
  // Without a browser, Show closes the window once the queue is pumped.
  Call("Show", R"("width":400,"height":300)");
  test::PumpFor(50);
  EXPECT_FALSE(Alive());

  // A new window replaces the closed one; its browser lacks the render widget, which closes it
  // just the same.
  window_ = std::make_unique<CWebBrowserEvent>(&host_);
  ASSERT_NE(window_->Create(), nullptr);
  GiveBrowser(false);
  Call("Show", R"("width":400,"height":300)");
  test::PumpFor(50);
  EXPECT_FALSE(Alive());
}

TEST_F(MainWindowTest, BrowserEventsThatEndThePage) {
  // Each of these event codes closes the window; a new one is made each round because the previous
  // one is gone.
  for (int code : {10, 13, 31}) {
    SCOPED_TRACE(code);
    window_ = std::make_unique<CWebBrowserEvent>(&host_);
    ASSERT_NE(window_->Create(), nullptr);
    window_->OnBrowserEvent(code, L"", 0, 0, 0, nullptr);
    test::PumpFor(50);
    EXPECT_FALSE(Alive());
  }
}

TEST_F(MainWindowTest, OtherBrowserEventsLeaveTheWindow) {
  int answer = 7;
  // Event 21 writes 0 through its last argument, here overwriting 7; events 15 and 99 leave the
  // window open.
  window_->OnBrowserEvent(21, L"", 0, 0, 0, &answer);
  EXPECT_EQ(answer, 0);
  window_->OnBrowserEvent(15, L"https://example.localhost/", 0, 0, 0, nullptr);
  window_->OnBrowserEvent(99, L"", 0, 0, 0, nullptr);
  test::PumpFor(50);
  EXPECT_TRUE(Alive());
}

TEST_F(MainWindowTest, AltF4OnTheBrowserViewCloses) {
  GiveBrowser();
  // Alt+F4 on the main window's own handle is ignored; only on the browser's host window does it
  // close the window.
  window_->PreTranslateInput(window_->hwnd(), WM_SYSKEYDOWN, VK_F4, 0);
  test::PumpFor(50);
  EXPECT_TRUE(Alive());  // not addressed to the browser's own window
  window_->PreTranslateInput(browser_->GetHostWindow(), WM_SYSKEYDOWN, VK_F4, 0);
  test::PumpFor(50);
  EXPECT_FALSE(Alive());
}

TEST_F(MainWindowTest, ControlF12OpensTheDeveloperTools) {
  GiveBrowser();
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // SetKeyboardState sets this thread's key state, where the handler sees Control as down through
  // the high bit 0x80.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  window_->PreTranslateInput(browser_->GetHostWindow(), WM_KEYDOWN, VK_F12, 0);
  // Its key-up, and other messages that carry the key's code, do nothing.
  window_->PreTranslateInput(browser_->GetHostWindow(), WM_KEYUP, VK_F12, 0);
  window_->PreTranslateInput(browser_->GetHostWindow(), WM_CHAR, VK_F12, 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  // With Control up again, this key-down does nothing.
  window_->PreTranslateInput(browser_->GetHostWindow(), WM_KEYDOWN, VK_F12, 0);
  // Exactly one call: only the first key-down with Control opens the tools, and GiveBrowser
  // records no call of its own.
  EXPECT_EQ(browser_->calls, (std::vector<std::string>{"RunBrowserCommand 4,0"}));
}

TEST_F(MainWindowTest, RepliesGoToThePageInOrder) {
  GiveBrowser();
  // An unknown method answers 404, getappname is served as GetAppName, and MoveEnd without a drag
  // answers 0.
  Call("NoSuchMethod", R"("callbackName":"cb1")");
  Call("getappname", R"("callbackName":"cb2")");
  Call("MoveEnd", R"("callbackName":"cb3")");
  Call("Minimize", "");  // no callback: done, not answered
  // Close for another object is neither answered nor carried out, so the window stays.
  window_->OnPageCall("notreader", "Close", Args(R"("callbackName":"cb4")").c_str(), 0, 0, 0);
  // Three replies in call order: Minimize without a callback name is carried out, as IsIconic
  // shows, but gets no reply.
  ASSERT_EQ(browser_->scripts.size(), 3u);
  EXPECT_EQ(browser_->scripts[0], L"cb1({\"code\":404})");
  EXPECT_EQ(browser_->scripts[1], L"cb2({\"code\":0, \"data\":{\"GetAppName\":\"win_window_tests\"}})");
  EXPECT_EQ(browser_->scripts[2], L"cb3({\"code\":0})");
  EXPECT_TRUE(IsIconic(window_->hwnd()));
  test::PumpFor(50);
  EXPECT_TRUE(Alive());
}

TEST_F(MainWindowTest, CloseRepliesThenEndsThePage) {
  GiveBrowser();
  // Close answers at once and the window lives until the queue is pumped; then it is gone and
  // CloseBrowser was called.
  Call("Close", R"("callbackName":"bye")");
  EXPECT_EQ(browser_->scripts, (std::vector<std::wstring>{L"bye({\"code\":0})"}));
  EXPECT_TRUE(Alive());
  test::PumpFor(50);
  EXPECT_FALSE(Alive());
  EXPECT_NE(std::find(browser_->calls.begin(), browser_->calls.end(), "CloseBrowser"), browser_->calls.end());
}

// A page call and the data member text expected inside its reply.
struct RegistryCase {
  const char* method;
  std::string members;
  std::wstring data;
};

TEST_F(MainWindowTest, RegistryReadsWithRootNamesAndDefaults) {
  test::ScopedRegistryValue dword(HKEY_CURRENT_USER, L"Software\\OrvaneRegistryTest", L"Dword");
  test::ScopedRegistryValue qword(HKEY_CURRENT_USER, L"Software\\OrvaneRegistryTest", L"Qword");
  test::ScopedRegistryValue text(HKEY_CURRENT_USER, L"Software\\OrvaneRegistryTest", L"Text");
  dword.SetDword(42);
  const ULONGLONG big = 0x1122334455667788ull;
  // The QWORD value is written directly through SHSetValueW under the name the Qword guard above
  // holds.
  SHSetValueW(HKEY_CURRENT_USER, L"Software\\OrvaneRegistryTest", L"Qword", REG_QWORD, &big, sizeof(big));
  text.SetString(L"C:\\Program Files\\VelSafe");
  GiveBrowser();
  const std::string key = R"("callbackName":"cb","subkey":"Software\\OrvaneRegistryTest",)";
  // Root names are read in any case and in long form; with HKU or HKCC the reads give 0 or an
  // empty string whatever the default; a negative default gives 0; a DWORD read of eight-byte data
  // keeps its default; the largest unsigned 64-bit default is kept; the value name is trimmed of
  // spaces; backslashes come back doubled in the reply. 1234605616436508552 is big written in
  // decimal.
  const RegistryCase cases[] = {
      {"ReadRegDWORD", key + R"("rootkey":"hkcu","valuename":"Dword","default":7)", L"\"ReadRegDWORD\":42"},
      {"ReadRegDWORD", key + R"("rootkey":"hkcu","valuename":"Missing","default":7)", L"\"ReadRegDWORD\":7"},
      {"ReadRegDWORD", key + R"("rootkey":"HKU","valuename":"Dword","default":7)", L"\"ReadRegDWORD\":0"},
      {"ReadRegDWORD", key + R"("rootkey":"HKCU","valuename":"Missing","default":-1)", L"\"ReadRegDWORD\":0"},
      // Data longer than the number leaves the default.
      {"ReadRegDWORD", key + R"("rootkey":"HKCU","valuename":"Qword","default":9)", L"\"ReadRegDWORD\":9"},
      {"ReadRegQWORD", key + R"("rootkey":"HKEY_CURRENT_USER","valuename":"Qword")",
       L"\"ReadRegQWORD\":1234605616436508552"},
      {"ReadRegQWORD", key + R"("rootkey":"HKCU","valuename":"Missing","default":-1)", L"\"ReadRegQWORD\":0"},
      {"ReadRegQWORD", key + R"("rootkey":"HKCU","valuename":"Missing","default":18446744073709551615)",
       L"\"ReadRegQWORD\":18446744073709551615"},
      {"ReadRegSZ", key + R"("rootkey":"HKCU","valuename":" Text ")", L"\"ReadRegSZ\":\"C:\\\\Program Files\\\\VelSafe\""},
      {"ReadRegSZ", key + R"("rootkey":"HKCC","valuename":"Text")", L"\"ReadRegSZ\":\"\""},
  };
  for (const RegistryCase& c : cases) {
    SCOPED_TRACE(c.members);
    // Cleared per case so the check below sees only this case's reply.
    browser_->scripts.clear();
    Call(c.method, c.members);
    ASSERT_EQ(browser_->scripts.size(), 1u);
    EXPECT_EQ(browser_->scripts[0], L"cb({\"code\":0, \"data\":{" + c.data + L"}})");
  }
}

TEST_F(MainWindowTest, CommandsNotYetServedAnswerTheirShapeEmpty) {
  GiveBrowser();
  Call("GetFileVersion", R"("callbackName":"cb","filepath":"C:\\x.dll")");
  Call("GetLoginStatus", R"("callbackName":"cb")");
  // Both answer code 0 with their data in shape but empty: an empty version string, and the
  // logged-out account.
  EXPECT_EQ(browser_->scripts,
            (std::vector<std::wstring>{
                L"cb({\"code\":0, \"data\":{\"GetFileVersion\":\"\"}})",
                L"cb({\"code\":0, \"data\":{\"Logined\":0, \"UserName\":\"\", \"VID\":\"\", \"UserAvatar\":\"\"}})"}));
}

// Closing the window empties the account's six cookies, whoever is logged
// in: for the page's URL, then for the cookie domain itself.
TEST_F(MainWindowTest, CloseEmptiesTheSixAccountCookiesFirst) {
  window_->Load(L"https://www.orvane.localhost:9443/orvane.html?t=1");
  GiveBrowser();
  // Cleared after GiveBrowser so only the records WM_CLOSE sends are compared.
  host_.records.clear();
  host_.expires.clear();
  // SendMessageW returns after the close is handled, so the records can be read right away.
  SendMessageW(window_->hwnd(), WM_CLOSE, 0, 0);
  const std::string page = "1 https://www.orvane.localhost:9443/orvane.html?t=1 ";
  const std::string domain = std::string("1 ") + deployment::kCookieDomain + " ";
  const std::string tail = std::string(" ") + deployment::kCookieDomain + " /";
  // Q, T and S are each emptied for the page's URL, then the same three for the cookie domain, all
  // with that domain and path /.
  EXPECT_EQ(host_.records, (std::vector<std::string>{page + "Q=" + tail, page + "T=" + tail, page + "S=" + tail,
                                                     domain + "Q=" + tail, domain + "T=" + tail,
                                                     domain + "S=" + tail}));
  ASSERT_EQ(host_.expires.size(), 6u);
  // Only the expiry's shape is checked: the length of an ISO 8601 UTC time with milliseconds,
  // ending in Z.
  EXPECT_EQ(host_.expires[0].size(), std::string("2027-12-12T22:59:59.000Z").size());
  EXPECT_EQ(host_.expires[0].back(), 'Z');
}

// A long value travels twice: cut in the short record, whole in the long one.
TEST_F(MainWindowTest, LongCookieValuesGoWholeInALongRecord) {
  KeptCookieValues cookieValues;
  const std::wstring value(300, L'T');
  // A 300-character value gives a short record cut to 255 characters and a long record with all
  // 300.
  SetCookie(&host_, cookieValues, L"https://www.orvane.localhost:9443/", L"T", value, L".orvane.localhost");
  ASSERT_EQ(host_.records.size(), 2u);
  EXPECT_EQ(host_.records[0], "1 https://www.orvane.localhost:9443/ T=" + std::string(255, 'T') + " .orvane.localhost /");
  EXPECT_EQ(host_.records[1], "7 https://www.orvane.localhost:9443/ T=" + std::string(300, 'T') + " .orvane.localhost /");
  host_.records.clear();
  // A value of 254 characters fits in the short record alone.
  SetCookie(&host_, cookieValues, L"https://www.orvane.localhost:9443/", L"T", std::wstring(254, L'T'), L".orvane.localhost");
  EXPECT_EQ(host_.records.size(), 1u);
  // The call is made with a null host and nothing is checked.
  SetCookie(nullptr, cookieValues, L"https://www.orvane.localhost:9443/", L"T", value, L".orvane.localhost");
}

// Without anyone logged in, a push carries the empty account and sets no
// cookies; before the browser exists it is lost.
TEST_F(MainWindowTest, LogoutPushRunsThePageFunctionWithTheEmptyAccount) {
  window_->Load(L"https://www.orvane.localhost:9443/orvane.html");
  // Sent before any browser exists; the single script checked below shows this push was dropped,
  // not kept for later.
  SendMessageW(window_->hwnd(), WM_ACCOUNT_LOGOUT, 0, 0);
  GiveBrowser();
  // Cleared after GiveBrowser so that any cookies the push sets would be seen.
  host_.records.clear();
  SendMessageW(window_->hwnd(), WM_ACCOUNT_LOGOUT, 0, 0);
  EXPECT_TRUE(host_.records.empty());
  // The logged-out account goes to the page's _OnUserLogoutCallback_listener function.
  EXPECT_EQ(browser_->scripts, (std::vector<std::wstring>{
                                   L"_OnUserLogoutCallback_listener({\"Logined\":0, \"UserName\":\"\", \"VID\":\"\", "
                                   L"\"UserAvatar\":\"\"})"}));
}

}  // namespace
}  // namespace orvane
