// orvane-diagnose against the world broken one way at a time: its report
// names that cause first, and the real Orvane.exe started in the same world
// does what the report predicts. Each row restores the world it broke.
#include <winsock2.h>
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/kernel_handle_win.h"
#include "base/utf_convert.h"
#include "browser/browser_install_win.h"
#include "deployment.h"
#include "suite/login_mgr_helper_win.h"
#include "suite/suite_folder_win.h"
#include "support/account_control_win.h"
#include "support/host_path_win.h"
#include "support/kill_orvane_win.h"
#include "support/page_run_win.h"
#include "support/registry_value_win.h"

namespace orvane {
namespace {

// Keeps everything up to and including the last backslash of ORVANE_EXE and appends the tool's
// name, so "C:\x\Orvane.exe" gives "C:\x\orvane-diagnose.exe". A path with no backslash gives the
// bare name, because npos + 1 wraps to 0.
std::wstring DiagnoseExe() {
  const std::wstring program = test::HostPathFromEnvironment("ORVANE_EXE");
  return program.substr(0, program.find_last_of(L'\\') + 1) + L"orvane-diagnose.exe";
}

// One run of the tool. exitStatus stays empty when the pipe or process could not be made, or when
// the tool did not end within two minutes. output holds stdout and stderr as one stream.
struct ToolRun {
  std::optional<DWORD> exitStatus;
  std::string output;
};

// Runs the tool as a support engineer would, its output into a pipe.
ToolRun RunDiagnose(const std::wstring& arguments) {
  ToolRun run;
  // The pipe is made inheritable so the child can take its write end.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE readRaw = nullptr;
  HANDLE writeRaw = nullptr;
  if (!CreatePipe(&readRaw, &writeRaw, &inherit, 0)) return run;
  const KernelHandle reader(readRaw);
  KernelHandle writer(writeRaw);
  // The read end's inheritance is then switched off, so only the write end passes to the child.
  SetHandleInformation(readRaw, HANDLE_FLAG_INHERIT, 0);
  const std::wstring exe = DiagnoseExe();
  // CreateProcessW may write into its command-line buffer, so a mutable string's data() is passed.
  // The quoted path comes first, then the options, e.g. "--json --probe=5".
  std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  // Both streams share one write end, so the text form's first line is whatever the tool writes
  // first to either.
  startup.hStdOutput = writeRaw;
  startup.hStdError = writeRaw;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &info)) {
    return run;
  }
  const KernelHandle process(info.hProcess);
  const KernelHandle thread(info.hThread);
  // The parent's copy of the write end is closed before reading. Otherwise the pipe never reports
  // its end after the tool exits, and the read loop would block.
  writer.reset();
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(reader.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) run.output.append(buffer, read);
  // On a 120 s timeout exitStatus stays empty, which the test reports as "the tool did not end".
  if (WaitForSingleObject(process.get(), 120000) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    run.exitStatus = code;
  }
  return run;
}

// A parse failure is a non-fatal failure that shows the errors and the raw text. The value is
// still returned, so the field checks that follow fail too instead of stopping the test.
Json::Value Parse(const std::string& text) {
  Json::Value value;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream stream(text);
  EXPECT_TRUE(Json::parseFromStream(builder, stream, &value, &errors)) << errors << "\n" << text;
  return value;
}

// Where the JSON reports are kept for the schema check that follows this test.
void KeepJson(const std::string& name, const std::string& json) {
  // With ORVANE_DIAGNOSE_JSON_DIR unset nothing is kept. CreateDirectoryW failing on an existing
  // folder is ignored. The file is named after the row, e.g. "no_runtime.json", and written in
  // binary so its bytes match the tool's output.
  const std::wstring folder = test::HostPathFromEnvironment("ORVANE_DIAGNOSE_JSON_DIR");
  if (folder.empty()) return;
  CreateDirectoryW(folder.c_str(), nullptr);
  std::ofstream(std::filesystem::path(folder + L"\\" + AsciiToWide(name) + L".json"), std::ios::binary) << json;
}

// --- breaking the world, each way undone when its object goes -----------------

class WorldChange {
 public:
  // Changes are held through this virtual destructor, so each derived destructor undoes its change
  // when the Changes vector is destroyed.
  virtual ~WorldChange() = default;
};

// One installed file replaced by another for a while.
class FileSwapped final : public WorldChange {
 public:
  // The replacement is copied, not moved, so its source under C:\orvane-world stays usable by
  // later rows. CopyFileW with FALSE overwrites the installed file.
  FileSwapped(std::wstring installed, const std::wstring& replacement) : installed_(std::move(installed)) {
    // A row that died midway left the original aside already.
    if (GetFileAttributesW(Aside().c_str()) == INVALID_FILE_ATTRIBUTES) {
      // If an aside copy already exists, that original is kept and the installed file is simply
      // overwritten below.
      MoveFileExW(installed_.c_str(), Aside().c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    EXPECT_TRUE(CopyFileW(replacement.c_str(), installed_.c_str(), FALSE)) << WideToUtf8(replacement);
  }
  // The aside original is moved back over the replacement copy.
  ~FileSwapped() override { MoveFileExW(Aside().c_str(), installed_.c_str(), MOVEFILE_REPLACE_EXISTING); }

 private:
  std::wstring Aside() const { return installed_ + L".diagnose-aside"; }
  std::wstring installed_;
};

// Each entry is a root plus a (key path, value name) pair. Every value is deleted right after its
// ScopedRegistryValue is made, and kept_ holds those objects for as long as this change lives.
class ValuesRemoved final : public WorldChange {
 public:
  explicit ValuesRemoved(const std::vector<std::pair<HKEY, std::pair<const wchar_t*, const wchar_t*>>>& values) {
    for (const auto& [root, place] : values) {
      kept_.push_back(std::make_unique<test::ScopedRegistryValue>(root, place.first, place.second));
      kept_.back()->Delete();
    }
  }

 private:
  std::vector<std::unique_ptr<test::ScopedRegistryValue>> kept_;
};

// Takes the text after the last colon of kWebHost, so "host:8443" gives 8443, and uses 443 when
// there is no colon. A non-numeric tail gives 0.
unsigned short WebHostPort() {
  const std::string host = deployment::kWebHost;
  const std::size_t colon = host.rfind(':');
  return static_cast<unsigned short>(colon == std::string::npos ? 443 : std::atoi(host.c_str() + colon + 1));
}

// A blocking TCP connect to 127.0.0.1. It is true only if something accepts. Winsock must be
// started first, which SetUpTestSuite does.
bool PortAnswers(unsigned short port) {
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  closesocket(s);
  return connected;
}

// Polls up to 150 times, 100 ms apart (about 15 s plus connect time), until the port's state
// equals answering. It returns false if that never happens.
bool WaitForPort(unsigned short port, bool answering) {
  for (int i = 0; i < 150; ++i) {
    if (PortAnswers(port) == answering) return true;
    Sleep(100);
  }
  return false;
}

// A host command through bash; Wine gives no handle to wait on, so callers
// wait for what the command does.
void RunHostCommand(const std::string& script) {
  // The script is placed inside double quotes for bash -c, so callers wrap their arguments in
  // single quotes. Both handles are closed at once, and nothing waits for the command here.
  std::wstring commandLine = L"\"Z:\\bin\\bash\" -c \"" + Utf8ToWide(script) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(L"Z:\\bin\\bash", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &info));
  if (info.hProcess) CloseHandle(info.hProcess);
  if (info.hThread) CloseHandle(info.hThread);
}

// An unset variable gives "", so the concatenations in SiteStopped never meet a null pointer.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The tests' site on the web host's port, stopped and started again after.
class SiteStopped final : public WorldChange {
 public:
  // The wait is non-fatal, so a site that is slow to stop still gets its restart in the
  // destructor.
  SiteStopped() {
    RunHostCommand("'" + Environment("ORVANE_WORLD_SERVER") + "' stop '" + Environment("ORVANE_TEST_SITE_STATE") + "'");
    EXPECT_TRUE(WaitForPort(WebHostPort(), false)) << "the site did not stop";
  }
  ~SiteStopped() override {
    // The restart passes the site root, the port from WebHostPort, the state and the key, then
    // waits for the port to answer again so later rows find the site up.
    RunHostCommand("'" + Environment("ORVANE_WORLD_SERVER") + "' start site '" + Environment("ORVANE_TEST_SITE_ROOT") +
                   "' " + std::to_string(WebHostPort()) + " '" + Environment("ORVANE_TEST_SITE_STATE") + "' '" +
                   Environment("ORVANE_BRIDGE_PRIVATE_KEY") + "'");
    EXPECT_TRUE(WaitForPort(WebHostPort(), true)) << "the site did not come back";
  }
};

using Changes = std::vector<std::unique_ptr<WorldChange>>;

// The baseline row: nothing is broken.
Changes Nothing() { return {}; }

// The same four HKCU values that runtime_entry_test removes, all deleted together.
Changes NoBrowserRecords() {
  Changes changes;
  changes.push_back(std::make_unique<ValuesRemoved>(
      std::vector<std::pair<HKEY, std::pair<const wchar_t*, const wchar_t*>>>{
          {HKEY_CURRENT_USER,
           {L"Software\\Vel\\Velbrow6\\Update\\ClientState\\{7C1D4E2A-9B36-4F05-8A21-3E6F0D5B9C47}",
            L"UninstallString"}},
          {HKEY_CURRENT_USER, {L"Software\\Vel\\Velbrow6\\Chrome", L"last_install_path"}},
          {HKEY_CURRENT_USER, {L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Velbrow6.exe", L"Path"}},
          {HKEY_CURRENT_USER,
           {L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velbrow6", L"InstallLocation"}}}));
  return changes;
}

// Returns a factory, so the variant is bound now but chrome.dll is swapped only when the test body
// calls it. "old" swaps in C:\orvane-world\runtime-old\chrome.dll.
std::function<Changes()> RuntimeReplacedBy(const wchar_t* variant) {
  return [variant] {
    Changes changes;
    changes.push_back(std::make_unique<FileSwapped>(
        VersionFolderFile(L"chrome.dll"), std::wstring(L"C:\\orvane-world\\runtime-") + variant + L"\\chrome.dll"));
    return changes;
  };
}

// Only the HKLM App Paths value for the suite is removed.
Changes NoSuiteRecord() {
  Changes changes;
  changes.push_back(std::make_unique<ValuesRemoved>(std::vector<std::pair<HKEY, std::pair<const wchar_t*, const wchar_t*>>>{
      {HKEY_LOCAL_MACHINE, {L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe", L"Path"}}}));
  return changes;
}

// The suite's account panel is replaced by an unsigned copy for the row's duration.
Changes UnsignedAccountPanel() {
  Changes changes;
  changes.push_back(std::make_unique<FileSwapped>(GetSuiteFolder() + L"\\Utils\\IdPanel.exe",
                                                  L"C:\\orvane-world\\unsigned\\IdPanel.exe"));
  return changes;
}

Changes WebHostSilent() {
  Changes changes;
  changes.push_back(std::make_unique<SiteStopped>());
  return changes;
}

// --- the table ---------------------------------------------------------------

struct BrokenWorldCase {
  // The name is also the test-name suffix and the kept JSON file's name, so it must stay unique
  // and hold only letters, digits and underscores.
  const char* name;
  std::function<Changes()> breakWorld;
  // Appended after "--json " for the JSON run and passed alone for the text run.
  const wchar_t* options;
  const char* cause;       // the JSON's "cause"
  // Expected both as the process exit code and as the report's "exit_status".
  DWORD exitStatus;
  const char* firstNames;  // what the first finding names; null: no finding at all
  // Expected both as the report's "opens" and as what the real program does.
  bool pageShows;
};

// Starts the real program on the tests' start page (which calls Show) and
// tells whether its window came up before the program ended.
bool ProgramShowsPage(const std::string& name) {
  // The loop polls about every 200 ms for up to 90 s. It ends when a visible window appears, or
  // when the program exits; in that case the window is checked once more before breaking.
  const std::unique_ptr<test::Program> program = test::Start("show");
  const ULONGLONG deadline = GetTickCount64() + 90000;
  bool shown = false;
  while (!shown && GetTickCount64() < deadline) {
    const HWND window = program->Window();
    shown = window && IsWindowVisible(window);
    // WaitForExit(200) also serves as the poll's pause.
    if (!shown && program->WaitForExit(200)) {
      const HWND last = program->Window();
      shown = last && IsWindowVisible(last);
      break;
    }
  }
  // Reaching the deadline with the program still running and no window fails the row, but the
  // result is still returned.
  EXPECT_TRUE(shown || program->WaitForExit(0)) << name << ": neither shown nor ended in 90 s";
  // Ends every program so the next row starts with none running.
  test::EndEveryOrvane();
  return shown;
}

// Winsock is started once for the whole suite for PortAnswers. TearDown ends every program after
// each row, even one that stopped at an ASSERT.
class DiagnoseBrokenWorldTest : public testing::TestWithParam<BrokenWorldCase> {
 protected:
  static void SetUpTestSuite() {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  void TearDown() override { test::EndEveryOrvane(); }
};

TEST_P(DiagnoseBrokenWorldTest, ReportNamesTheCauseFirstAndTheProgramAgrees) {
  const BrokenWorldCase& c = GetParam();
  // changes lives to the end of the body, so the world stays broken through both tool runs and the
  // program start. It is restored when the vector is destroyed.
  const Changes changes = c.breakWorld();

  const ToolRun json = RunDiagnose(std::wstring(L"--json ") + c.options);
  // Without an exit status the output may be partial, so the row stops here.
  ASSERT_TRUE(json.exitStatus.has_value()) << "the tool did not end";
  KeepJson(c.name, json.output);
  const Json::Value report = Parse(json.output);
  EXPECT_EQ(*json.exitStatus, c.exitStatus) << json.output;
  EXPECT_EQ(report["exit_status"].asInt(), static_cast<int>(c.exitStatus));
  EXPECT_EQ(report["cause"].asString(), c.cause) << report["summary"].asString();
  EXPECT_EQ(report["opens"].asBool(), c.pageShows);
  // The first finding's text must contain firstNames. Rows such as no_suite_folder expect a
  // finding while the cause is still "none" and the exit status 0.
  if (c.firstNames) {
    ASSERT_FALSE(report["findings"].empty()) << json.output;
    EXPECT_NE(report["findings"][0]["text"].asString().find(c.firstNames), std::string::npos)
        << report["findings"][0]["text"].asString();
  } else {
    EXPECT_TRUE(report["findings"].empty()) << report["summary"].asString();
  }

  // The text form says the same on its first line.
  const ToolRun text = RunDiagnose(c.options);
  EXPECT_EQ(text.exitStatus, json.exitStatus);
  EXPECT_EQ(text.output.substr(0, text.output.find("\r\n")), report["summary"].asString());

  // Comes last because ProgramShowsPage ends every program itself.
  EXPECT_EQ(ProgramShowsPage(c.name), c.pageShows) << "the report said: " << report["summary"].asString();
}

// Rows map causes to exit statuses: none 0, runtime-not-found 20, runtime-not-makers 22,
// runtime-too-old 23, web-host-unreachable 40. The last argument names each row's test after its
// name field.
INSTANTIATE_TEST_SUITE_P(
    Worlds, DiagnoseBrokenWorldTest,
    testing::Values(
        BrokenWorldCase{"whole_world", Nothing, L"--probe=10", "none", 0, nullptr, true},
        BrokenWorldCase{"no_runtime", NoBrowserRecords, L"", "runtime-not-found", 20, "not installed", false},
        BrokenWorldCase{"runtime_below_minimum", RuntimeReplacedBy(L"old"), L"", "runtime-too-old", 23,
                        "10.0.1214.0 is below 10.0.1215.0", false},
        BrokenWorldCase{"unsigned_runtime", RuntimeReplacedBy(L"unsigned"), L"", "runtime-not-makers", 22,
                        "chrome.dll is not signed by the maker", false},
        BrokenWorldCase{"foreign_signed_runtime", RuntimeReplacedBy(L"foreign"), L"", "runtime-not-makers", 22,
                        "chrome.dll is not signed by the maker", false},
        BrokenWorldCase{"no_suite_folder", NoSuiteRecord, L"", "none", 0, "suite is not installed", true},
        BrokenWorldCase{"unsigned_account_panel", UnsignedAccountPanel, L"", "none", 0,
                        "Utils\\IdPanel.exe (account panel) is not signed by the maker", true},
        BrokenWorldCase{"unreachable_web_host", WebHostSilent, L"--probe=5", "web-host-unreachable", 40,
                        "did not answer within 5 s", false}),
    [](const testing::TestParamInfo<BrokenWorldCase>& test) { return std::string(test.param.name); });

// --- the account: its name, never its token ----------------------------------

TEST(DiagnoseAccountTest, NamesTheLoggedInUserButNeitherTokenNorCookieValue) {
  // Each control step must return 0, or nothing later can be checked.
  ASSERT_EQ(test::RunAccountControl({L"start"}), 0u);
  ASSERT_EQ(test::RunAccountControl({L"login", L"--user", L"diag.user", L"--nick", L"诊断 用户", L"--vid", L"77",
                                     L"--type", L"3", L"--token-length", L"48"}),
            0u);
  // The account's token as the program's own login helper reads it: the
  // three cookie values the page is given.
  const LoginToken token = GetLoginToken();
  // Confirms that the requested --token-length of 48 reached the helper's t value.
  ASSERT_EQ(token.t.size(), 48u);

  // Both runs happen before the stop, so the tool sees the account logged in.
  const ToolRun json = RunDiagnose(L"--json");
  const ToolRun text = RunDiagnose(L"");
  test::RunAccountControl({L"stop"});
  KeepJson("logged_in", json.output);

  const Json::Value report = Parse(json.output);
  EXPECT_TRUE(report["account"]["logged_in"].asBool());
  EXPECT_EQ(report["account"]["display_name"].asString(), "诊断 用户");
  EXPECT_NE(text.output.find("display_name: 诊断 用户"), std::string::npos) << text.output;
  // Each cookie value must be non-empty, because find("") matches at 0 in any output. It must then
  // be absent from both the JSON and the text output.
  for (const std::wstring& secret : {token.q, token.t, token.s}) {
    ASSERT_FALSE(secret.empty());
    for (const std::string* output : {&json.output, &text.output}) {
      EXPECT_EQ(output->find(WideToUtf8(secret)), std::string::npos) << WideToUtf8(secret);
    }
  }
}

// --- a start without a console: a double-click ---------------------------------

TEST(DiagnoseWithoutConsoleTest, WritesTheReportOnTheDesktopAndShowsNoWindow) {
  wchar_t desktop[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop)));
  const std::wstring report = std::wstring(desktop) + L"\\Orvane diagnosis.txt";
  // Any older report is deleted so that opening it later proves this run wrote it.
  DeleteFileW(report.c_str());

  const std::wstring exe = DiagnoseExe();
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // No console and no standard handles, as the shell starts a GUI program.
  ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                             nullptr, &startup, &info));
  const KernelHandle process(info.hProcess);
  const KernelHandle thread(info.hThread);
  bool windowSeen = false;
  // Every 50 ms while the tool runs, all top-level windows are walked for a visible one owned by
  // its process id. A window shown and hidden between two polls would go unseen.
  while (WaitForSingleObject(process.get(), 50) == WAIT_TIMEOUT) {
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      windowSeen = windowSeen || (owner == info.dwProcessId && IsWindowVisible(window));
    }
  }
  DWORD code = 99;
  GetExitCodeProcess(process.get(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(windowSeen);

  std::ifstream file{std::filesystem::path(report), std::ios::binary};
  ASSERT_TRUE(file.is_open()) << "no report on the desktop";
  std::string first;
  // getline splits only on '\n', so the first line keeps its trailing '\r' and the bytes the file
  // starts with. The expected string includes both.
  std::getline(file, first);
  EXPECT_EQ(first, "\xEF\xBB\xBFThe mall would open.\r");
  file.close();
  DeleteFileW(report.c_str());
}

}  // namespace
}  // namespace orvane
