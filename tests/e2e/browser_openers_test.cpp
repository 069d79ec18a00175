// Links opened in a real browser, against the world's installed browsers: the
// maker's Velbrow (signed, and unsigned and foreign-signed copies) and the
// system's "http" handler. URL classes are registered by the tests.
#include "shell/browser_openers_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <string>

#include "base/utf_convert.h"
#include "support/registry_value_win.h"
#include "support/trace_file_win.h"

namespace orvane {
namespace {

using test::kBrowserStarts;
using test::kSystemBrowserStarts;

// Each program path is kept in quotes so it can be prefixed to a command line and still read as
// one token, even though an argument follows it.
constexpr wchar_t kSystemBrowser[] = L"\"C:\\orvane-world\\system-browser\\WebBrowser.exe\"";
constexpr wchar_t kUnsignedVelbrow[] = L"\"C:\\orvane-world\\unsigned\\Velbrow.exe\"";
constexpr wchar_t kForeignVelbrow[] = L"\"C:\\orvane-world\\foreign\\Velbrow.exe\"";

// The path is built under LOCALAPPDATA and returned quoted. The buffer starts zeroed, so if the
// variable is not found the path begins at "\Vel...".
std::wstring SignedVelbrow() {
  wchar_t local[MAX_PATH] = {};
  GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
  return L"\"" + std::wstring(local) + L"\\Vel\\Velbrow6\\Application\\Velbrow.exe\"";
}

// A URL class with an "open" command, removed afterwards. Wine reads
// classes only from the machine's part of the registry.
class ScopedUrlClass {
 public:
  // Writes two values under HKLM Software\Classes\<name>. The first is an empty "URL Protocol"
  // value, whose size of one wchar_t holds only the terminator. The second is the command, stored
  // as the default value of shell\open\command. Its byte count includes the terminator: a
  // 10-character command is written as 22 bytes.
  ScopedUrlClass(std::wstring name, const std::wstring& command) : key_(L"Software\\Classes\\" + std::move(name)) {
    const std::wstring commandKey = key_ + L"\\shell\\open\\command";
    SHSetValueW(HKEY_LOCAL_MACHINE, key_.c_str(), L"URL Protocol", REG_SZ, L"", sizeof(wchar_t));
    SHSetValueW(HKEY_LOCAL_MACHINE, commandKey.c_str(), nullptr, REG_SZ, command.c_str(),
                static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  }
  // SHDeleteKeyW removes the whole tree, command subkeys included, so the next registration under
  // the same name starts from nothing.
  ~ScopedUrlClass() { SHDeleteKeyW(HKEY_LOCAL_MACHINE, key_.c_str()); }
  // Copying is deleted so the key is deleted only once, by the single owner.
  ScopedUrlClass(const ScopedUrlClass&) = delete;
  ScopedUrlClass& operator=(const ScopedUrlClass&) = delete;

 private:
  std::wstring key_;
};


std::wstring UniqueLink(const char* what) {
  static int serial = 0;
  const std::string link = "https://example.test/" + std::string(what) + "-" +
                           std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) +
                           "-" + std::to_string(++serial);
  return AsciiToWide(link);
}

// Each case registers OrvaneTestURL with its own command. The arguments column is what the started
// browser must show after the program path, with LINK standing for the link.
TEST(BrowserOpenersTest, AssociationStartsOnlyTheMakersSignedBrowserWithTheLinkInPlace) {
  struct Case {
    const char* name;
    std::wstring command;
    bool opened;
    std::string arguments;  // what follows the program, with LINK for the link
  };
  const Case cases[] = {
      {"quoted %1", SignedVelbrow() + L" --open-link \"%1\"", true, "--open-link \"LINK\""},
      {"no %1", SignedVelbrow() + L" --open-link", true, "--open-link LINK"},
      {"two %1", SignedVelbrow() + L" --a=%1 --b \"%1\"", true, "--a=LINK --b \"LINK\""},
      {"unsigned copy", std::wstring(kUnsignedVelbrow) + L" --open-link \"%1\"", false, ""},
      {"another publisher", std::wstring(kForeignVelbrow) + L" --open-link \"%1\"", false, ""},
      {"missing program", L"\"C:\\orvane-world\\nothing\\Velbrow.exe\" \"%1\"", false, ""},
      {"too long a command", SignedVelbrow() + L" --pad=" + std::wstring(360, L'x') + L" \"%1\"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Constructed inside the loop, so each case's class is removed before the next case registers
    // its own.
    const ScopedUrlClass urlClass(L"OrvaneTestURL", c.command);
    const std::wstring link = UniqueLink("association");
    EXPECT_EQ(OpenWithAssociation(L"OrvaneTestURL", link), c.opened);
    if (c.opened) {
      std::string arguments = c.arguments;
      for (std::size_t at; (at = arguments.find("LINK")) != std::string::npos;) arguments.replace(at, 4, WideToAscii(link));
      // The trace line is found by the link alone. It must then show both the signed browser's
      // install path and the expected arguments.
      const std::string started = test::WaitForTraceLine(kBrowserStarts, WideToAscii(link));
      EXPECT_NE(started.find("Velbrow6\\Application\\Velbrow.exe"), std::string::npos) << started;
      EXPECT_NE(started.find(arguments), std::string::npos) << started;
    }
  }
  // A class that was never registered cannot open anything.
  EXPECT_FALSE(OpenWithAssociation(L"OrvaneNoSuchURL", UniqueLink("missing")));
  // Links only: a registered browser is never handed a program to run.
  const ScopedUrlClass urlClass(L"OrvaneTestURL", SignedVelbrow() + L" \"%1\"");
  // A registered browser is still refused when the target is a local path or a file: URL rather
  // than a web link.
  EXPECT_FALSE(OpenWithAssociation(L"OrvaneTestURL", L"C:\\windows\\system32\\cmd.exe"));
  EXPECT_FALSE(OpenWithAssociation(L"OrvaneTestURL", L"file:///C:/windows/system32/cmd.exe"));
}

TEST(BrowserOpenersTest, OpenUrlTriesTheMakersBrowsersInOrderThenTheSystemBrowser) {
  // The first browser in the order points at the unsigned copy, so OpenUrl has to pass over it.
  test::ScopedRegistryValue velbrow(HKEY_LOCAL_MACHINE, L"Software\\Classes\\VelbrowURL\\shell\\open\\command", L"");
  velbrow.SetString(std::wstring(kUnsignedVelbrow) + L" --open-link \"%1\"");
  {
    // With both later classes present, the first of them, --swift, must win and the system browser
    // must stay unused.
    const ScopedUrlClass swift(L"VelswiftURL", SignedVelbrow() + L" --swift \"%1\"");
    const ScopedUrlClass swiftX(L"VelswiftXURL", SignedVelbrow() + L" --swift-x \"%1\"");
    const std::wstring link = UniqueLink("second-row");
    EXPECT_TRUE(OpenUrl(link));
    EXPECT_NE(test::WaitForTraceLine(kBrowserStarts, "--swift \"" + WideToAscii(link) + "\""), "");
    EXPECT_TRUE(test::TraceLinesWith(kSystemBrowserStarts, WideToAscii(link)).empty());
  }
  {
    // With only the last class present, it is the one started.
    const ScopedUrlClass swiftX(L"VelswiftXURL", SignedVelbrow() + L" --swift-x \"%1\"");
    const std::wstring link = UniqueLink("third-row");
    EXPECT_TRUE(OpenUrl(link));
    EXPECT_NE(test::WaitForTraceLine(kBrowserStarts, "--swift-x \"" + WideToAscii(link) + "\""), "");
  }
  // With no usable class left, the link must reach the system browser and no Velbrow start.
  const std::wstring link = UniqueLink("system-browser");
  EXPECT_TRUE(OpenUrl(link));
  EXPECT_NE(test::WaitForTraceLine(kSystemBrowserStarts, WideToAscii(link)), "");
  EXPECT_TRUE(test::TraceLinesWith(kBrowserStarts, WideToAscii(link)).empty());
  // A javascript: URL is refused outright.
  EXPECT_FALSE(OpenUrl(L"javascript:alert(1)"));
}

// A window of the test's own made the desktop's shell window, so that the
// default browser can be started as the shell's user.
class ScopedShellWindow {
 public:
  // The window is a 1×1 popup. SetShellWindow is looked up at run time from user32.dll, and set_
  // is true only if the window exists, the export was found and the call succeeded.
  ScopedShellWindow() {
    window_ = CreateWindowExW(0, L"STATIC", L"shell", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    using SetShellWindowFunction = BOOL(WINAPI*)(HWND);
    const auto setShellWindow = reinterpret_cast<SetShellWindowFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetShellWindow")));
    set_ = window_ && setShellWindow && setShellWindow(window_);
  }
  ~ScopedShellWindow() {
    if (window_) DestroyWindow(window_);
  }
  ScopedShellWindow(const ScopedShellWindow&) = delete;
  ScopedShellWindow& operator=(const ScopedShellWindow&) = delete;
  // The current shell window is checked too, so another window holding that role does not count.
  bool set() const { return set_ && GetShellWindow() == window_; }

 private:
  HWND window_ = nullptr;
  bool set_ = false;
};

TEST(BrowserOpenersTest, DefaultBrowserRunsAsTheShellsUserElseTheShellOpensTheLink) {
  // The "https" handler marks the links the shell itself opened.
  test::ScopedRegistryValue https(HKEY_LOCAL_MACHINE, L"Software\\Classes\\https\\shell\\open\\command", L"");
  // The two handlers mark the two paths differently. Through https, a shell-opened link appears
  // quoted after --via-shell. Through http, a direct start shows the link unquoted after
  // --as-desktop-user.
  https.SetString(std::wstring(kSystemBrowser) + L" --via-shell \"%1\"");
  test::ScopedRegistryValue http(HKEY_LOCAL_MACHINE, L"Software\\Classes\\http\\shell\\open\\command", L"");
  http.SetString(std::wstring(kSystemBrowser) + L" --as-desktop-user %1");

  // The first half depends on there being no shell window, so the test stops here if one exists.
  ASSERT_EQ(GetShellWindow(), nullptr);  // the prefix runs no desktop shell
  const std::wstring refused = UniqueLink("no-shell");
  // Even with no shell window, the call succeeds by handing the link to the shell.
  EXPECT_TRUE(OpenWithDefaultBrowser(refused));
  EXPECT_NE(test::WaitForTraceLine(kSystemBrowserStarts, "--via-shell \"" + WideToAscii(refused) + "\""), "");

  const ScopedShellWindow shell;
  ASSERT_TRUE(shell.set());
  const std::wstring link = UniqueLink("desktop-user");
  EXPECT_TRUE(OpenWithDefaultBrowser(link));
  EXPECT_NE(test::WaitForTraceLine(kSystemBrowserStarts, "--as-desktop-user " + WideToAscii(link)), "");
  // A program path is refused rather than opened.
  EXPECT_FALSE(OpenWithDefaultBrowser(L"C:\\windows\\system32\\cmd.exe"));
}

}  // namespace
}  // namespace orvane
