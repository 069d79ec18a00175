// The runtime interface is an ABI shared with libraries built elsewhere: each
// operation must sit in its slot and take its arguments as declared.
#include "browser/runtime_interface_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/slot_call_win.h"

namespace orvane::runtime {
namespace {

using test::CallSlot;

// Each double records "slot:arguments" for every call it receives.
class RecordingApp final : public ExternalShellApp {
 public:
  std::vector<std::string> calls;
  // The comma operator logs first and then returns this, so the slot-0 call in the test hands back
  // the very pointer it was given and records "0:1" for flags 1.
  void* DeletingDestructor(unsigned int flags) override { return Log("0:" + std::to_string(flags)), this; }
  // Answers true only for code 3, so the calls with 3 and 4 show that the argument reached this
  // override unchanged.
  bool QuerySwitch(int code) override { return Log("1:" + std::to_string(code)), code == 3; }
  const wchar_t* GetUserDataDir() override { return Log("2"), L"data"; }
  const wchar_t* GetComponentsDir() override { return Log("3"), L"components"; }
  const char* GetExtraText() override { return Log("4"), "extra"; }
  // Only whether a host arrived is logged, because the pointer's value differs between runs.
  void SetHost(ShellHost* host) override { Log("5:" + std::to_string(host != nullptr)); }
  void OnStart() override { Log("6"); }
  void OnNotify(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
    // The four numbers are joined with no separator, so 1, 2, 3, 4 logs as "7:1234". This stays
    // readable only because each test argument is a single digit.
    Log("7:" + std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(d));
  }
  void PreTranslateInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    // Each value is logged in decimal. For example, window 9, message 0x104, wParam 0x73 and
    // lParam 5 log as "8:9,260,115,5".
    Log("8:" + std::to_string(reinterpret_cast<intptr_t>(window)) + "," + std::to_string(message) +
        "," + std::to_string(wParam) + "," + std::to_string(lParam));
  }
  // The two values are joined with no separator, so 5 and 6 log as "9:56".
  void OnNotify2(intptr_t a, intptr_t b) override { Log("9:" + std::to_string(a) + std::to_string(b)); }

 private:
  // Pushes in call order, so the test's whole-vector comparison also checks order and count.
  void Log(const std::string& call) { calls.push_back(call); }
};

// Records all three sink operations. OnBrowserEvent also writes 7 through the last pointer, so the
// test can see that the out-argument arrived in its declared position.
class RecordingSink final : public ShellWebBrowserEvent {
 public:
  std::vector<std::string> calls;
  void OnBrowserEvent(int code, const wchar_t* text, intptr_t, intptr_t, intptr_t, int* result) override {
    // Logs 1 only when the text starts with 'T', as "Title" does. This shows the wide string
    // pointer landed in the second argument.
    calls.push_back("0:" + std::to_string(code) + ":" + std::to_string(text[0] == L'T'));
    *result = 7;
  }
  int OnPageCall(const char* objectName, const char* methodName, const char* argumentText, intptr_t,
                 intptr_t, intptr_t) override {
    // Rebuilds the call as object.method(arguments). The test's call logs as
    // "1:reader.Show([0,\"{}\"])".
    calls.push_back(std::string("1:") + objectName + "." + methodName + "(" + argumentText + ")");
    return 0;
  }
  void SetBrowser(ShellBrowser* browser, intptr_t) override {
    calls.push_back("2:" + std::to_string(browser != nullptr));
  }
};

// Leaves OnPageCall to ShellWebBrowserEvent's own implementation, so slot 1 runs the interface's
// default, which the test expects to return 0.
class BaseSink final : public ShellWebBrowserEvent {
 public:
  void OnBrowserEvent(int, const wchar_t*, intptr_t, intptr_t, intptr_t, int*) override {}
  void SetBrowser(ShellBrowser*, intptr_t) override {}
};

class RecordingHost final : public ShellHost {
 public:
  std::vector<std::string> calls;
  void CreateBrowser(ShellWebBrowserEvent* sink, HWND parent, const wchar_t* url, intptr_t value0,
                     intptr_t value1) override {
    // Logs each argument in order. The test's call gives "0:1,42,1,0,1": a sink is present, the
    // parent is 42, the url starts with 'h', and the values are 0 and 1.
    calls.push_back("0:" + std::to_string(sink != nullptr) + "," +
                    std::to_string(reinterpret_cast<intptr_t>(parent)) + "," +
                    std::to_string(url[0] == L'h') + "," + std::to_string(value0) + "," +
                    std::to_string(value1));
  }
  void Reserved1() override { calls.push_back("1"); }
  void PutRecord(int kind, const void* record) override {
    calls.push_back("2:" + std::to_string(kind) + "," + std::to_string(record != nullptr));
  }
};

class RecordingBrowser final : public ShellBrowser {
 public:
  std::vector<std::string> calls;
  // Returns a fixed handle so the test can tell a real return value through slot 0 from anything
  // else.
  HWND GetHostWindow() override { return calls.push_back("0"), reinterpret_cast<HWND>(0x1234); }
  void SetBounds(int x, int y, int width, int height) override {
    calls.push_back("1:" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) +
                    "," + std::to_string(height));
  }
  void CloseBrowser() override { calls.push_back("2"); }
  void ShowBrowser() override { calls.push_back("3"); }
  void HideBrowser() override { calls.push_back("4"); }
  void ExecuteScript(const wchar_t* script) override {
    // Compares the whole string, so a truncated or misread script logs "5:0".
    calls.push_back("5:" + std::to_string(std::wstring(script) == L"f()"));
  }
  void RunBrowserCommand(int code, intptr_t value) override {
    calls.push_back("6:" + std::to_string(code) + "," + std::to_string(value));
  }
};

// Each CallSlot invokes an operation by its slot number, not by name. If a declaration is out of
// order, the call reaches a different override and the log no longer matches.
TEST(RuntimeInterfaceTest, ApplicationOperationsSitInTheirSlots) {
  RecordingApp app;
  // Casting first makes object the ExternalShellApp address, the interface the slots are counted
  // in.
  void* object = static_cast<ExternalShellApp*>(&app);
  EXPECT_EQ(CallSlot<void*>(object, 0, 1u), object);
  EXPECT_TRUE(CallSlot<bool>(object, 1, 3));
  EXPECT_FALSE(CallSlot<bool>(object, 1, 4));
  EXPECT_STREQ(CallSlot<const wchar_t*>(object, 2), L"data");
  EXPECT_STREQ(CallSlot<const wchar_t*>(object, 3), L"components");
  EXPECT_STREQ(CallSlot<const char*>(object, 4), "extra");
  RecordingHost host;
  CallSlot<void>(object, 5, static_cast<ShellHost*>(&host));
  CallSlot<void>(object, 6);
  CallSlot<void>(object, 7, intptr_t{1}, intptr_t{2}, intptr_t{3}, intptr_t{4});
  // The handle and message values are typed so that each argument is passed at its declared type.
  CallSlot<void>(object, 8, reinterpret_cast<HWND>(9), UINT{0x104}, WPARAM{0x73}, LPARAM{5});
  CallSlot<void>(object, 9, intptr_t{5}, intptr_t{6});
  // The expected log holds one entry per call above, in the same order, including both QuerySwitch
  // calls.
  EXPECT_EQ(app.calls, (std::vector<std::string>{"0:1", "1:3", "1:4", "2", "3", "4", "5:1", "6",
                                                  "7:1234", "8:9,260,115,5", "9:56"}));
}

TEST(RuntimeInterfaceTest, SinkOperationsSitInTheirSlots) {
  RecordingSink sink;
  void* object = static_cast<ShellWebBrowserEvent*>(&sink);
  int result = 0;
  // The result starts at 0 so that the check below can only pass if the sink wrote through the
  // pointer.
  CallSlot<void>(object, 0, 12, L"Title", intptr_t{0}, intptr_t{0}, intptr_t{0}, &result);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(CallSlot<int>(object, 1, "reader", "Show", "[0,\"{}\"]", intptr_t{0}, intptr_t{0},
                          intptr_t{0}),
            0);
  RecordingBrowser browser;
  CallSlot<void>(object, 2, static_cast<ShellBrowser*>(&browser), intptr_t{0});
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{"0:12:1", "1:reader.Show([0,\"{}\"])", "2:1"}));
}

TEST(RuntimeInterfaceTest, SinkPageCallDefaultAnswersZero) {
  BaseSink sink;
  void* object = static_cast<ShellWebBrowserEvent*>(&sink);
  // This checks the default, not a recording override: BaseSink declares no OnPageCall of its own.
  EXPECT_EQ(CallSlot<int>(object, 1, "reader", "Show", "[]", intptr_t{0}, intptr_t{0}, intptr_t{0}), 0);
}

TEST(RuntimeInterfaceTest, HostOperationsSitInTheirSlots) {
  RecordingHost host;
  void* object = static_cast<ShellHost*>(&host);
  RecordingSink sink;
  // The url starts with 'h', so the host logs 1 for it.
  CallSlot<void>(object, 0, static_cast<ShellWebBrowserEvent*>(&sink), reinterpret_cast<HWND>(42),
                 L"https://x/", intptr_t{0}, intptr_t{1});
  CallSlot<void>(object, 1);
  CookieRecord record{};
  // The expected "2:1,1" shows that kCookieRecord arrives as 1, with a non-null record.
  CallSlot<void>(object, 2, int{kCookieRecord}, static_cast<const void*>(&record));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"0:1,42,1,0,1", "1", "2:1,1"}));
}

TEST(RuntimeInterfaceTest, BrowserOperationsSitInTheirSlots) {
  RecordingBrowser browser;
  void* object = static_cast<ShellBrowser*>(&browser);
  EXPECT_EQ(CallSlot<HWND>(object, 0), reinterpret_cast<HWND>(0x1234));
  CallSlot<void>(object, 1, 1, 2, 300, 400);
  CallSlot<void>(object, 2);
  CallSlot<void>(object, 3);
  CallSlot<void>(object, 4);
  CallSlot<void>(object, 5, L"f()");
  // kBrowserCommandDevTools is logged as 4, per the expected "6:4,0".
  CallSlot<void>(object, 6, kBrowserCommandDevTools, intptr_t{0});
  EXPECT_EQ(browser.calls,
            (std::vector<std::string>{"0", "1:1,2,300,400", "2", "3", "4", "5:1", "6:4,0"}));
}

// These offsets pin the layout the runtime expects. CookieRecord's string fields start 256 bytes
// apart from 2048, so 2048, 2304, 2560, 2816 and 3072, with flag1 at 3328.
TEST(RuntimeInterfaceTest, CookieRecordsHaveTheRuntimesLayout) {
  EXPECT_EQ(offsetof(CookieRecord, name), 2048u);
  EXPECT_EQ(offsetof(CookieRecord, value), 2304u);
  EXPECT_EQ(offsetof(CookieRecord, domain), 2560u);
  EXPECT_EQ(offsetof(CookieRecord, path), 2816u);
  EXPECT_EQ(offsetof(CookieRecord, expires), 3072u);
  EXPECT_EQ(offsetof(CookieRecord, flag1), 3328u);
  // A size of 3330 leaves exactly 2 bytes after flag1's offset and no trailing padding.
  EXPECT_EQ(sizeof(CookieRecord), 3330u);
  EXPECT_EQ(offsetof(LongCookieRecord, url), 4u);
  EXPECT_EQ(offsetof(LongCookieRecord, domain), 2308u);
  EXPECT_EQ(offsetof(LongCookieRecord, flag1), 3076u);
  EXPECT_EQ(offsetof(LongCookieRecord, valueLength), 3080u);
  EXPECT_EQ(offsetof(LongCookieRecord, value), 3084u);
  // The value field starts at 3084, so a total of 3088 leaves it 4 bytes.
  EXPECT_EQ(sizeof(LongCookieRecord), 3088u);
}

}  // namespace
}  // namespace orvane::runtime
