// The boundary between Orvane and the borrowed browser runtime.
//
// Both sides are compiled from this one header: Orvane.exe and the runtime
// libraries (chrome_elf.dll, chrome.dll, chrome_child.dll). Every interface
// here is a table of operations called by slot, so the declaration order is
// an ABI: never reorder, insert or remove an operation. The runtime is built
// by a compiler that gives a virtual destructor one slot, so where an
// interface has a destructor slot it is declared as an ordinary operation
// (g++ would otherwise give a virtual destructor two slots and shift every
// operation after it).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace orvane::runtime {

class ShellBrowser;
class ShellHost;

// The program's application object, handed to ChromeShell.
class ExternalShellApp {
 public:
  // Slot 0: the deleting destructor. The runtime never owns the application
  // object; the program's implementation ignores the call.
  virtual void* DeletingDestructor(unsigned int flags) = 0;
  virtual bool QuerySwitch(int code) = 0;                      // slot 1
  virtual const wchar_t* GetUserDataDir() = 0;                 // slot 2
  virtual const wchar_t* GetComponentsDir() = 0;               // slot 3
  virtual const char* GetExtraText() = 0;                      // slot 4
  virtual void SetHost(ShellHost* host) = 0;                   // slot 5
  virtual void OnStart() = 0;                                  // slot 6
  virtual void OnNotify(intptr_t a, intptr_t b, intptr_t c, intptr_t d) = 0;  // slot 7
  virtual void PreTranslateInput(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) = 0;           // slot 8
  virtual void OnNotify2(intptr_t a, intptr_t b) = 0;          // slot 9

 protected:
  ExternalShellApp() = default;
  ~ExternalShellApp() = default;
  ExternalShellApp(const ExternalShellApp&) = default;
  ExternalShellApp& operator=(const ExternalShellApp&) = default;
};

// The browser-event sink, implemented by the main window as its second base.
class ShellWebBrowserEvent {
 public:
  // Slot 0.
  virtual void OnBrowserEvent(int code, const wchar_t* text, intptr_t unused1,
                              intptr_t unused2, intptr_t unused3, int* result) = 0;
  // Slot 1: a page call on an injected object. Always answers 0.
  virtual int OnPageCall(const char* objectName, const char* methodName,
                         const char* argumentText, intptr_t unused1,
                         intptr_t unused2, intptr_t unused3) {
    (void)objectName, (void)methodName, (void)argumentText;
    (void)unused1, (void)unused2, (void)unused3;
    return 0;
  }
  // Slot 2.
  virtual void SetBrowser(ShellBrowser* browser, intptr_t unused) = 0;

 protected:
  ShellWebBrowserEvent() = default;
  ~ShellWebBrowserEvent() = default;
  ShellWebBrowserEvent(const ShellWebBrowserEvent&) = default;
  ShellWebBrowserEvent& operator=(const ShellWebBrowserEvent&) = default;
};

// Record kinds accepted by ShellHost::PutRecord.
enum RecordKind : int {
  kCookieRecord = 1,      // CookieRecord
  kLongCookieRecord = 7,  // LongCookieRecord
};

// The runtime's host object, handed to ExternalShellApp::SetHost.
class ShellHost {
 public:
  // Slot 0: create the browser view as a child of parent and load url; the
  // browser object arrives later through sink->SetBrowser. The program
  // passes 0 and 1 for the last two values.
  virtual void CreateBrowser(ShellWebBrowserEvent* sink, HWND parent,
                             const wchar_t* url, intptr_t value0,
                             intptr_t value1) = 0;
  // Slot 1: not used by the program.
  virtual void Reserved1() = 0;
  // Slot 2: hand over a record (see RecordKind).
  virtual void PutRecord(int kind, const void* record) = 0;

 protected:
  ShellHost() = default;
  ~ShellHost() = default;
  ShellHost(const ShellHost&) = default;
  ShellHost& operator=(const ShellHost&) = default;
};

// The runtime's browser object, handed to ShellWebBrowserEvent::SetBrowser.
class ShellBrowser {
 public:
  virtual HWND GetHostWindow() = 0;                                  // slot 0
  virtual void SetBounds(int x, int y, int width, int height) = 0;   // slot 1
  virtual void CloseBrowser() = 0;                                   // slot 2
  virtual void ShowBrowser() = 0;                                    // slot 3
  virtual void HideBrowser() = 0;                                    // slot 4
  virtual void ExecuteScript(const wchar_t* script) = 0;             // slot 5
  virtual void RunBrowserCommand(int code, intptr_t value) = 0;      // slot 6

 protected:
  ShellBrowser() = default;
  ~ShellBrowser() = default;
  ShellBrowser(const ShellBrowser&) = default;
  ShellBrowser& operator=(const ShellBrowser&) = default;
};

// RunBrowserCommand code that opens the page's developer tools.
inline constexpr int kBrowserCommandDevTools = 4;

// Codes of ShellWebBrowserEvent::OnBrowserEvent. The result int enters as 0
// except where a code says otherwise; codes not listed here do not occur.
enum BrowserEventCode : int {
  // The page closed its own window (window.close()). Text empty.
  kEventPageClosed = 10,
  // The page's renderer process died. Text: the engine's reason.
  kEventRendererDied = 13,
  // The page asked for a new window (window.open, a link to a new window).
  // Text: its URL. The runtime opens nothing itself.
  kEventNewWindow = 15,
  // The page opened a JavaScript dialog (alert, confirm, prompt,
  // beforeunload) and waits for the answer. Text: the dialog's message. The
  // result enters as 1: non-zero accepts the dialog, 0 dismisses it.
  kEventDialog = 21,
  // The browser process died or could not be started. Text: why. The runtime
  // ends its message loop after reporting it.
  kEventBrowserDied = 31,
  // The start page did not load (a network error, or no load within 30
  // seconds). Text: the URL, a blank and why. The runtime ends its message
  // loop after reporting it.
  kEventStartPageFailed = 32,
};

// Cookie records are laid out byte for byte; text fields are zero-terminated
// and cut to their size less one byte.
#pragma pack(push, 1)
struct CookieRecord {
  char url[2048];
  char name[256];
  char value[256];
  char domain[256];
  char path[256];
  char expires[256];
  std::uint8_t flag1;
  std::uint8_t flag2;
};

struct LongCookieRecord {
  std::uint32_t recordSize;  // always sizeof(LongCookieRecord)
  char url[2048];
  char name[256];
  char domain[256];
  char path[256];
  char expires[256];
  std::uint8_t flag1;
  std::uint8_t flag2;
  std::uint8_t alignment[2];
  std::uint32_t valueLength;  // bytes of the UTF-8 value, no terminating zero
  const char* value;          // owned by whoever filled the record
};
#pragma pack(pop)

static_assert(sizeof(CookieRecord) == 3330);
static_assert(sizeof(void*) != 4 || sizeof(LongCookieRecord) == 3088,
              "the runtime reads the long cookie record at these offsets");
static_assert(offsetof(LongCookieRecord, valueLength) == 3080);

// The export of chrome.dll and chrome_child.dll that runs the browser.
using ChromeShellFunction = int(__cdecl*)(HINSTANCE instance,
                                          ExternalShellApp* app);
inline constexpr char kChromeShellExport[] = "ChromeShell";

}  // namespace orvane::runtime
