// The page's system, file, registry and program commands, end to end: the
// tests' start page makes the calls through the world's real runtime and
// reports every reply; programs the commands start leave traces.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "campaign/program_records_win.h"
#include "base/window_utils_win.h"
#include "suite/file_version_win.h"
#include "base/windows_version_win.h"
#include "support/host_path_win.h"
#include "support/kill_orvane_win.h"
#include "support/message_box_win.h"
#include "support/page_run_win.h"
#include "support/percent_encoding.h"
#include "support/registry_value_win.h"
#include "support/trace_file_win.h"

namespace orvane {
namespace {

using test::kBrowserStarts;
using test::kSystemBrowserStarts;
// Trace file where starts of the suite's tools are recorded. Tests look in it for lines that carry
// their run tag.
constexpr const wchar_t* kToolStarts = test::kSuiteToolStarts;
// The copy test relies on the calls' suite placeholder naming this same folder.
constexpr wchar_t kSuiteFolder[] = L"C:\\Program Files\\VelSafe";

// One call of the page: its method, its arguments as JSON, and the data
// member of the reply that is checked (none for a short reply).
struct Call {
  std::string method;
  std::string args;
  std::string member;
  // The value that the reply's data member must equal. It is unused when member is empty.
  Json::Value expected;
};

using test::PercentEncoded;

// Builds the start page's calls parameter: a JSON array of [method, args] pairs, with args
// defaulting to {}. It is percent-encoded so the quotes and ampersands survive in the query. For
// example, {"IsMuted",""} becomes [["IsMuted",{}]], which is encoded and then prefixed with
// &calls=.
std::wstring CallsParameter(const std::vector<Call>& calls) {
  std::string list = "[";
  for (const Call& call : calls) {
    // The list holds more than "[" only after a first entry, so a comma goes before every entry
    // except the first.
    if (list.size() > 1) list += ",";
    list += "[\"" + call.method + "\"," + (call.args.empty() ? "{}" : call.args) + "]";
  }
  list += "]";
  const std::string encoded = PercentEncoded(list);
  return L"&calls=" + AsciiToWide(encoded);
}

// The replies the page reported, in the order of the calls.
Json::Value RepliesOf(const std::string& doneLine) {
  Json::Value report;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream stream(doneLine);
  if (!Json::parseFromStream(builder, stream, &report, &errors)) return Json::Value();
  return report["data"];
}

// Counts are compared first, so calls[i] stays in range. Each reply must then carry code 0 and
// either no data member at all or the expected value under the call's member.
void ExpectReplies(const std::vector<Call>& calls, const Json::Value& replies) {
  ASSERT_TRUE(replies.isArray());
  ASSERT_EQ(replies.size(), calls.size());
  for (Json::ArrayIndex i = 0; i < replies.size(); ++i) {
    const Call& call = calls[i];
    const Json::Value& reply = replies[i];
    SCOPED_TRACE(call.method + " " + call.args + " answered " + reply.toStyledString());
    EXPECT_EQ(reply["code"], Json::Value(0));
    if (call.member.empty()) {
      EXPECT_FALSE(reply.isMember("data"));
    } else {
      EXPECT_EQ(reply["data"][call.member], call.expected);
    }
  }
}

// Creates or truncates the file. Binary mode writes each \n without a carriage return, so the
// bytes on disk are exactly the given content.
void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

class SystemCommandsTest : public testing::Test {
 protected:
  // Ends every program instance after each test, so a page left running cannot report into the
  // next test.
  void TearDown() override { test::EndEveryOrvane(); }
};

// The skin file carries a version in a trailing comment and the text file none; the registry value
// Present is set to 5.
TEST_F(SystemCommandsTest, FileRegistryAndMachineReplies) {
  WriteFile(test::TracePath(L"orvane-e2e-theme.skin"), "<skin/>\n<!--Velskin ver=\"2.3.4.5\"-->\n");
  WriteFile(test::TracePath(L"orvane-e2e-plain.txt"), "no version here\n");
  test::ScopedRegistryValue present(HKEY_CURRENT_USER, L"Software\\OrvaneTest", L"Present");
  present.SetDword(5);

  // Surrounding whitespace and a lower-case placeholder still resolve, as does a path through a
  // missing folder and "..". An empty, non-string or absent filepath gives 0. A missing file or
  // unversioned text gives an empty version, while an executable without a resource gives 0.0.0.0.
  // The DWORD default comes back only for a known root and a numeric default. The QWORD default
  // 4294967296, one past 32 bits, comes back whole, while -1 gives 0.
  const std::vector<Call> calls = {
      {"IsFileExist", R"({"filepath":"%VelSafe%\\Utils"})", "IsFileExist", 1},
      {"IsFileExist", R"({"filepath":" %velsafe%\\VelBase.dll\t"})", "IsFileExist", 1},
      {"IsFileExist", R"({"filepath":"%TEMP%\\no-such-folder\\..\\orvane-e2e-theme.skin"})", "IsFileExist", 1},
      {"IsFileExist", R"({"filepath":"%VelSafe%\\NoSuch.dll"})", "IsFileExist", 0},
      {"IsFileExist", R"({"filepath":""})", "IsFileExist", 0},
      {"IsFileExist", R"({"filepath":7})", "IsFileExist", 0},
      {"IsFileExist", R"({})", "IsFileExist", 0},
      {"GetFileVersion", R"({"filepath":"%VelSafe%\\Utils\\VelFeedback.exe"})", "GetFileVersion", "13.0.0.1200"},
      // An executable without a version resource.
      {"GetFileVersion", R"({"filepath":"%VelSafe%\\VelBase.dll"})", "GetFileVersion", "0.0.0.0"},
      {"GetFileVersion", R"({"filepath":"%TEMP%\\orvane-e2e-theme.skin"})", "GetFileVersion", "2.3.4.5"},
      {"GetFileVersion", R"({"filepath":"%TEMP%\\orvane-e2e-plain.txt"})", "GetFileVersion", ""},
      {"GetFileVersion", R"({"filepath":"%VelSafe%\\NoSuch.dll"})", "GetFileVersion", ""},
      {"ReadRegDWORD", R"({"rootkey":"hkcu","subkey":"Software\\OrvaneTest","valuename":"Missing","default":7})",
       "ReadRegDWORD", 7},
      {"ReadRegDWORD", R"({"rootkey":"HKEY_CURRENT_USER","subkey":"Software\\OrvaneTest","valuename":"Present","default":7})",
       "ReadRegDWORD", 5},
      {"ReadRegDWORD", R"({"rootkey":"HKU","subkey":"Software\\OrvaneTest","valuename":"Missing","default":7})",
       "ReadRegDWORD", 0},
      {"ReadRegDWORD", R"({"rootkey":"hkcu","subkey":"Software\\OrvaneTest","valuename":"Missing","default":"7"})",
       "ReadRegDWORD", 0},
      {"ReadRegQWORD", R"({"rootkey":"hkcu","subkey":"Software\\OrvaneTest","valuename":"Missing","default":-1})",
       "ReadRegQWORD", 0},
      {"ReadRegQWORD", R"({"rootkey":"hkcu","subkey":"Software\\OrvaneTest","valuename":"Missing","default":4294967296})",
       "ReadRegQWORD", Json::Value(Json::Int64{4294967296})},
      {"IsMuted", "", "IsMuted", 0},
  };
  // The page makes every call in order and reports all the replies together in its done line.
  auto program = test::Start("calls", CallsParameter(calls));
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "") << "the page never finished";
  ExpectReplies(calls, RepliesOf(done));
}

// A page naming a user's document on the desktop gets a link beside it;
// the document keeps every byte.
TEST_F(SystemCommandsTest, CreateShortcutLeavesTheUsersFileOfThatName) {
  wchar_t desktop[MAX_PATH] = {};
  // TRUE asks for the desktop folder to be created if it is missing.
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOP, TRUE));
  const std::filesystem::path document = std::filesystem::path(desktop) / L"Report.docx";
  const std::filesystem::path link = std::filesystem::path(desktop) / L"Report.docx.lnk";
  // Distinct content that is compared byte for byte after the call. A link written over the
  // document would change it.
  const std::string bytes = "PK\x03\x04 the user's report, not a link";
  WriteFile(document, bytes);
  std::filesystem::remove(link);
  test::ScopedRegistryValue path(HKEY_CURRENT_USER, L"SOFTWARE\\Orvane", L"Path");

  // An empty member means the reply must carry no data.
  const std::vector<Call> calls = {{"CreateShortcut", R"({"name":"Report.docx","param":"/ExtParam=&from=page"})", "",
                                    Json::Value()}};
  auto program = test::Start("calls", CallsParameter(calls));
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "") << "the page never finished";
  ExpectReplies(calls, RepliesOf(done));
  std::ifstream kept(document, std::ios::binary);
  std::ostringstream read;
  read << kept.rdbuf();
  EXPECT_EQ(read.str(), bytes);
  // The link sits beside the document, named with an added .lnk, rather than taking its place.
  EXPECT_TRUE(std::filesystem::is_regular_file(link));
  // The stream is closed before the document is removed, since an open handle can keep Windows
  // from deleting the file.
  kept.close();
  std::filesystem::remove(document);
  std::filesystem::remove(link);
  // Clears the Link CreateTime entry so it does not carry over to later tests.
  DeleteIniValue(L"Link", L"CreateTime");
}

// GetSystemInfo's reply is checked as raw text, because the order of its members matters.
TEST_F(SystemCommandsTest, SystemInfoIsOneReplyOfFiveFactsWithTheMachineIds) {
  const std::vector<Call> calls = {
      {"GetMid", "", "", Json::Value()},
      {"GetMid2", "", "", Json::Value()},
      {"GetSystemInfo", "", "", Json::Value()},
      {"GetScreenSize", "", "", Json::Value()},
  };
  auto program = test::Start("calls", CallsParameter(calls));
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "");
  const Json::Value replies = RepliesOf(done);
  ASSERT_EQ(replies.size(), 4u);
  const std::string mid = replies[0]["data"]["GetMid"].asString();
  const std::string mid2 = replies[1]["data"]["GetMid2"].asString();
  EXPECT_FALSE(mid.empty());
  EXPECT_FALSE(mid2.empty());
  // The two ids must differ, and the first must fit in 259 characters.
  EXPECT_NE(mid, mid2);
  EXPECT_LE(mid.size(), 259u);

  // The expected facts are computed in the test process with the same helpers, so the check holds
  // on any screen, DPI or build.
  const std::wstring os = FormatWindowsVersion();
  const SIZE screen = GetScreenSizeIn96Dpi();
  const std::wstring app = GetFileVersionText(test::HostPathFromEnvironment("ORVANE_EXE").c_str());
  // The members in their order, as the page receives them.
  const std::string expected = std::string("{\"code\":0,\"data\":{\"OSVersion\":\"") +
                               WideToAscii(os) + "\",\"ScreenSize\":\"" +
                               std::to_string(screen.cx) + "," + std::to_string(screen.cy) +
                               "\",\"Mid\":\"" + mid + "\",\"Mid2\":\"" + mid2 + "\",\"AppVersion\":\"" +
                               WideToAscii(app) + "\"}}";
  // Matched as a substring of the raw done line, since parsing it into a Json::Value would lose
  // the member order.
  EXPECT_NE(done.find(expected), std::string::npos) << done << "\nexpected " << expected;
  EXPECT_EQ(os.rfind(L"10.0.", 0), 0u);
  EXPECT_EQ(replies[3]["data"]["GetScreenSize"].asString(),
            std::to_string(screen.cx) + "," + std::to_string(screen.cy));
}

TEST_F(SystemCommandsTest, OnlyTheSuitesSignedProgramsAreStarted) {
  const std::string run = test::UniqueRun();
  // Commands outside the suite folder must not start, whether called directly or through cmd.exe
  // with a full or bare path. The suite's tool, given with a quoted path, padding and a quoted
  // two-word argument, must start. Every command carries the run tag, so trace lines match this
  // run only.
  const std::vector<Call> calls = {
      {"Feedback", R"({"cmd":""})", "", Json::Value()},
      {"RunCmd", R"({"cmd":"C:\\orvane-world\\outside\\VelFeedback.exe --outside )" + run + R"("})", "", Json::Value()},
      {"RunCmd", R"({"cmd":"C:\\windows\\system32\\cmd.exe /c C:\\orvane-world\\outside\\VelFeedback.exe --via-cmd )" + run + R"("})", "", Json::Value()},
      {"RunCmd", R"({"cmd":"cmd.exe /c C:\\orvane-world\\outside\\VelFeedback.exe --via-cmd )" + run + R"("})", "", Json::Value()},
      {"RunCmd", R"({"cmd":"  \"%VelSafe%\\Utils\\VelFeedback.exe\" --run )" + run + R"( \"two words\"  "})", "", Json::Value()},
      {"Feedback", R"({"cmd":" --feedback )" + run + R"( "})", "", Json::Value()},
  };
  auto program = test::Start("calls", CallsParameter(calls));
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "");
  ExpectReplies(calls, RepliesOf(done));

  // Waits for the allowed start's trace line. It then checks the tool's path and that "two words"
  // arrived still quoted.
  const std::string started = test::WaitForTraceLine(kToolStarts, "--run " + run);
  EXPECT_NE(started.find("VelSafe\\Utils\\VelFeedback.exe"), std::string::npos) << started;
  EXPECT_NE(started.find("--run " + run + " \"two words\""), std::string::npos) << started;
  const std::string feedback = test::WaitForTraceLine(kToolStarts, "--feedback " + run);
  EXPECT_NE(feedback.find("VelSafe\\Utils\\VelFeedback.exe"), std::string::npos) << feedback;
  // Started before the ones that did start, had they been started at all.
  EXPECT_TRUE(test::TraceLinesWith(kToolStarts, "--outside " + run).empty());
  EXPECT_TRUE(test::TraceLinesWith(kToolStarts, "--via-cmd " + run).empty());
  // Programs outside the suite are not the suite's: refused without a notice.
  EXPECT_EQ(test::FindMessageBox(program->info.dwProcessId).window, nullptr);
}

TEST_F(SystemCommandsTest, AnUnsignedProgramInTheSuiteIsRefusedWithOneNotice) {
  const std::wstring copy = std::wstring(kSuiteFolder) + L"\\Utils\\VelFeedbackCopy.exe";
  // An unsigned build copied into the suite's Utils folder. Both calls below run the same command.
  ASSERT_TRUE(CopyFileW(L"C:\\orvane-world\\unsigned\\VelFeedback.exe", copy.c_str(), FALSE));
  const std::string run = test::UniqueRun();
  const std::string command = R"({"cmd":"%VelSafe%\\Utils\\VelFeedbackCopy.exe --unsigned )" + run + R"("})";
  const std::vector<Call> calls = {{"RunCmd", command, "", Json::Value()}, {"RunCmd", command, "", Json::Value()}};
  auto program = test::Start("calls", CallsParameter(calls));

  // The notice holds the page's call until it is answered.
  int notices = 0;
  std::string done;
  // Polls for up to 60 s. Each message box found is answered so the held call can return, and the
  // page's reports are scanned for the done event.
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (done.empty() && GetTickCount64() < deadline) {
    if (const test::FoundBox box = test::FindMessageBox(program->info.dwProcessId); box.window) {
      ++notices;
      test::PressOk(box.window);
      // Gives the pressed box time to close before the next search, so one box is counted once.
      Sleep(500);
    }
    for (const std::string& line : test::ReportsOf(program->run)) {
      if (line.find("\"event\":\"done\"") != std::string::npos) done = line;
    }
    Sleep(100);
  }
  // The copy is deleted before the asserts, so a failing assert does not leave it in the suite
  // folder.
  DeleteFileW(copy.c_str());
  ASSERT_NE(done, "");
  ExpectReplies(calls, RepliesOf(done));
  // Two refused calls but one notice: the second refusal shows none.
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(test::TraceLinesWith(kToolStarts, "--unsigned " + run).empty());
}

TEST_F(SystemCommandsTest, OpenUrlStartsTheMakersBrowserWithItsOptionAndTheLink) {
  const std::string run = test::UniqueRun();
  // The ampersand and the encoded quote test whether the link reaches the browser's command line
  // unaltered.
  const std::string link = "https://example.test/open-" + run + "?a=1&b=%22";
  const std::vector<Call> calls = {
      {"OpenUrl", R"({"url":"file:///C:/windows/system32/cmd.exe"})", "", Json::Value()},
      {"OpenUrl", R"({"url":")" + link + R"("})", "", Json::Value()},
  };
  auto program = test::Start("calls", CallsParameter(calls));
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "");
  ExpectReplies(calls, RepliesOf(done));
  const std::string started = test::WaitForTraceLine(kBrowserStarts, run);
  EXPECT_NE(started.find("Velbrow6\\Application\\Velbrow.exe"), std::string::npos) << started;
  // The link must reach the browser's open-link option inside quotes, exactly as given.
  EXPECT_NE(started.find("--open-link \"" + link + "\""), std::string::npos) << started;
  EXPECT_TRUE(test::TraceLinesWith(kSystemBrowserStarts, run).empty());
}

TEST_F(SystemCommandsTest, OpenUrlFallsToTheSystemBrowserWhenTheMakersIsNotSigned) {
  // Points the URL handler's open command at an unsigned browser build. The call must then fall to
  // the system browser.
  test::ScopedRegistryValue command(HKEY_LOCAL_MACHINE, L"Software\\Classes\\VelbrowURL\\shell\\open\\command", L"");
  command.SetString(L"\"C:\\orvane-world\\unsigned\\Velbrow.exe\" --open-link \"%1\"");
  const std::string run = test::UniqueRun();
  const std::string link = "https://example.test/fallback-" + run;
  const std::vector<Call> calls = {{"OpenUrl", R"({"url":")" + link + R"("})", "", Json::Value()}};
  auto program = test::Start("calls", CallsParameter(calls));
  ASSERT_NE(program->WaitForReport("done"), "");
  // Matched by the full link, so the system browser must have received it whole.
  const std::string started = test::WaitForTraceLine(kSystemBrowserStarts, link);
  EXPECT_NE(started, "");
  EXPECT_TRUE(test::TraceLinesWith(kBrowserStarts, run).empty());
}

TEST_F(SystemCommandsTest, ALinkThePageOpensInANewWindowGoesToTheSystemBrowser) {
  const std::string run = test::UniqueRun();
  const std::string link = "https://example.test/popup-" + run;
  // The popup page opens the given link in a new window. Its start must appear in the system
  // browser's trace.
  auto program = test::Start("popup", L"&link=" + AsciiToWide(link));
  ASSERT_NE(program->WaitForReport("done"), "");
  EXPECT_NE(test::WaitForTraceLine(kSystemBrowserStarts, link), "");
  // The maker's browsers are skipped for these.
  EXPECT_TRUE(test::TraceLinesWith(kBrowserStarts, run).empty());
}

}  // namespace
}  // namespace orvane
