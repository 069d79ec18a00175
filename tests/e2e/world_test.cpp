// The installed world as the program meets it: the URL classes lead to the
// right programs, the stand-in programs note how they were started and carry
// the signature and version of what they stand for, and the suite's base
// module hands out machine identifiers that are stable for the machine.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "signing/signer_names.h"
#include "suite/suite_exports_win.h"
#include "support/process_win.h"
#include "support/trace_file_win.h"

namespace orvane {
namespace {

// The system browser the http and https classes must open; its path appears both in their open
// commands and as the program name in the system browser's start trace.
constexpr wchar_t kWebBrowser[] = L"C:\\orvane-world\\system-browser\\WebBrowser.exe";
// Signer subject expected of the maker's signed programs, compared whole with what SignerOf
// returns.
constexpr char kMaker[] = "Vantor Corvu Technology Co., Ltd.";
// A signer subject other than kMaker, expected of a program signed by another publisher.
constexpr char kForeign[] = "Foreign Publisher Inc.";

std::wstring LocalAppData() {
  wchar_t folder[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
  return folder;
}

std::wstring InstalledBrowser() {
  // The installed browser under the current user's local application data folder, used both in an
  // expected open command and as a program to start.
  return LocalAppData() + L"\\Vel\\Velbrow6\\Application\\Velbrow.exe";
}

// The lines of a trace file, as wide texts.
std::vector<std::wstring> TraceLines(const wchar_t* name) {
  std::vector<std::wstring> lines;
  // Each trace line is converted from UTF-8 so it can be compared with the tests' wide paths and
  // tokens.
  for (const std::string& line : test::TraceLines(name)) lines.push_back(Utf8ToWide(line));
  return lines;
}

// The trace lines that hold token, waiting up to timeoutMs for the first.
std::vector<std::wstring> LinesWith(const wchar_t* traceName, const std::wstring& token,
                                    DWORD timeoutMs = 0) {
  // With the default timeout of zero the deadline has passed after the first pass, so the trace is
  // read once and whatever matches is returned.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    std::vector<std::wstring> found;
    for (const std::wstring& line : TraceLines(traceName)) {
      if (line.find(token) != std::wstring::npos) found.push_back(line);
    }
    // Returns as soon as any line matches, without waiting for later ones, which is why the tests
    // put a unique token in each start.
    if (!found.empty() || GetTickCount64() >= deadline) return found;
    Sleep(100);
  }
}

// A text no earlier run, nor an earlier call of this run, can have written.
std::wstring UniqueToken() {
  // The counter separates two calls made within the same tick; the process id and tick count
  // separate runs.
  static unsigned calls = 0;
  return L"t" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()) +
         L"-" + std::to_wstring(++calls);
}

// --- URL classes -----------------------------------------------------------

std::optional<std::wstring> OpenCommand(const wchar_t* urlClass) {
  wchar_t command[1024] = {};
  DWORD length = 1024;
  // length holds the buffer size in characters on entry; a class with no open command, or no
  // registration at all, fails here and gives nullopt.
  if (FAILED(AssocQueryStringW(0, ASSOCSTR_COMMAND, urlClass, L"open", command, &length))) {
    return std::nullopt;
  }
  return std::wstring(command);
}

bool IsUrlProtocol(const wchar_t* urlClass) {
  DWORD type = 0;
  wchar_t value[16] = {};
  // SHGetValueW takes the size in bytes, not characters.
  DWORD size = sizeof(value);
  // A class counts as a URL protocol only when the value exists and is a string; a value of
  // another type gives false.
  return SHGetValueW(HKEY_CLASSES_ROOT, urlClass, L"URL Protocol", &type, value, &size) ==
             ERROR_SUCCESS &&
         type == REG_SZ;
}

struct UrlClassCase {
  const wchar_t* urlClass;
  std::optional<std::wstring> command;  // nothing: the class is not registered
};

TEST(WorldUrlClassesTest, EachClassOpensWithItsProgramOrIsUnknown) {
  // Open commands quote both the program path and the %1 placeholder, with one space between them.
  const std::wstring systemBrowser = std::wstring(L"\"") + kWebBrowser + L"\" \"%1\"";
  const UrlClassCase cases[] = {
      {L"http", systemBrowser},
      {L"https", systemBrowser},
      {L"VelbrowURL", L"\"" + InstalledBrowser() + L"\" --open-link \"%1\""},
      // The maker's other browsers are not installed in this world.
      {L"VelswiftURL", std::nullopt},
      {L"VelswiftXURL", std::nullopt},
  };
  for (const UrlClassCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.urlClass)));
    EXPECT_EQ(OpenCommand(c.urlClass), c.command);
    // A registered class must also carry the URL Protocol value, and an unregistered one must not.
    EXPECT_EQ(IsUrlProtocol(c.urlClass), c.command.has_value());
  }
}

class WorldShellTest : public testing::Test {
 protected:
  // ShellExecuteW may run shell code that needs COM, so the thread joins a single-threaded
  // apartment for all the suite's tests and leaves it after them.
  static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  static void TearDownTestSuite() { CoUninitialize(); }
};

TEST_F(WorldShellTest, OpeningAWebAddressStartsTheSystemBrowserWithIt) {
  for (const wchar_t* scheme : {L"https", L"http"}) {
    // The unique token in the query means no earlier trace line can hold this address, so one
    // match means one start.
    const std::wstring url = std::wstring(scheme) + L"://example.test/x?world=" + UniqueToken();
    SCOPED_TRACE(testing::PrintToString(url));
    const auto started = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWDEFAULT));
    // ShellExecuteW reports success with a value above 32; smaller values are error codes.
    ASSERT_GT(started, 32);
    // The browser starts on its own schedule, so the trace is polled for up to 20 seconds.
    const std::vector<std::wstring> lines = LinesWith(test::kSystemBrowserStarts, url, 20000);
    ASSERT_EQ(lines.size(), 1u);
    // A trace line is the program's own path followed by its whole command line, here the quoted
    // path and the quoted address.
    EXPECT_EQ(lines[0], std::wstring(kWebBrowser) + L" \"" + kWebBrowser + L"\" \"" + url + L"\"");
  }
}

// --- started programs ------------------------------------------------------

std::string SignerOf(const std::wstring& path) {
  std::string subject, thumbprint, issuer;
  // Any result other than kSignatureOk gives an empty subject, so an unsigned file and a failed
  // read both expect an empty signer.
  return ReadSignerNames(path, subject, thumbprint, issuer) == kSignatureOk ? subject : "";
}

std::wstring FileVersion(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  // A size of zero means no version resource, which the cases expect as an empty text.
  if (size == 0) return L"";
  std::vector<BYTE> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()) ||
      !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info) {
    return L"";
  }
  // Each DWORD holds two 16-bit parts, high word first; 13.0.0.1200 comes from dwFileVersionMS
  // 0x000D0000 and dwFileVersionLS 0x000004B0.
  return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
         std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
         std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
         std::to_wstring(LOWORD(info->dwFileVersionLS));
}

struct StartedProgramCase {
  std::wstring path;
  const wchar_t* trace;
  std::string signer;   // empty: unsigned
  std::wstring version;  // empty: no version resource
};

TEST(WorldStartedProgramsTest, EachProgramNotesItsStartWithItsArguments) {
  // Programs of the same file name in different folders are checked separately, so signer and
  // version are tied to the path.
  const StartedProgramCase cases[] = {
      {L"C:\\Program Files\\VelSafe\\Utils\\VelFeedback.exe", test::kSuiteToolStarts, kMaker,
       L"13.0.0.1200"},
      {L"C:\\orvane-world\\outside\\VelFeedback.exe", test::kSuiteToolStarts, kMaker,
       L"13.0.0.1200"},
      {L"C:\\orvane-world\\unsigned\\VelFeedback.exe", test::kSuiteToolStarts, "",
       L"13.0.0.1200"},
      {InstalledBrowser(), test::kBrowserStarts, kMaker, L"13.5.2000.0"},
      {L"C:\\orvane-world\\unsigned\\Velbrow.exe", test::kBrowserStarts, "", L"13.5.2000.0"},
      {L"C:\\orvane-world\\foreign\\Velbrow.exe", test::kBrowserStarts, kForeign, L"13.5.2000.0"},
      {kWebBrowser, test::kSystemBrowserStarts, "", L""},
  };
  for (const StartedProgramCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    EXPECT_EQ(SignerOf(c.path), c.signer);
    EXPECT_EQ(FileVersion(c.path), c.version);

    const std::wstring token = UniqueToken();
    // The quoted two-word argument checks that quoting reaches the trace unchanged.
    const std::wstring arguments = L"/from=world " + token + L" \"two words\"";
    // RunAndWait gives the exit code, so nullopt or any code but 0 fails the case; the trace is
    // still checked.
    EXPECT_EQ(test::RunAndWait(c.path, arguments), std::optional<DWORD>(0));
    // No timeout is passed: the line must already be there once the program has exited, and
    // exactly one line may carry the token.
    EXPECT_EQ(LinesWith(c.trace, token),
              std::vector<std::wstring>{c.path + L" \"" + c.path + L"\" " + arguments});
  }
}

// --- the base module's machine identifiers ---------------------------------

using suite::IMachineIdText;

constexpr wchar_t kVelBase[] = L"C:\\Program Files\\VelSafe\\VelBase.dll";
// Longest identifier accepted; each buffer gets one more slot for the terminating zero.
constexpr DWORD kMaxIdLength = 259;
// Another run of this program writes the identifiers it read here (one line
// each, Mid first) and ends: the identifiers must not depend on the process.
constexpr char kIdsFileVariable[] = "ORVANE_WORLD_MACHINE_IDS_FILE";

struct IdCase {
  const wchar_t* name;
  const GUID* interfaceId;
};

// The tests that pair one case with the other, and compare texts[0] with texts[1], need exactly
// these two entries.
const IdCase kIdCases[] = {
    {L"Mid", &suite::kMidInterfaceId},
    {L"Mid2", &suite::kMid2InterfaceId},
};

// An id that names nothing of the module's.
constexpr GUID kStrangerId = {
    0x1A2B3C4D, 0x5E6F, 0x4071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};

class WorldVelBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test loads the module afresh and frees it in TearDown, so no object may outlive its
    // test.
    module_ = LoadLibraryW(kVelBase);
    // A fatal failure in SetUp skips the test body, so the tests use createObject_ without
    // checking it.
    ASSERT_NE(module_, nullptr) << "the world is not installed";
    createObject_ = reinterpret_cast<suite::PublicModuleCreateObject>(
        reinterpret_cast<void*>(GetProcAddress(module_, suite::kCreateObject)));
    ASSERT_NE(createObject_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  // The caller owns the one reference the object comes with; a failed creation is recorded, and
  // whatever the out pointer holds, possibly null, is returned.
  IMachineIdText* Create(const GUID& interfaceId) const {
    void* object = nullptr;
    EXPECT_EQ(createObject_(interfaceId, &object), S_OK);
    return static_cast<IMachineIdText*>(object);
  }

  // The identifier read through a fresh object, which is released again.
  std::wstring Read(const GUID& interfaceId) const {
    IMachineIdText* object = Create(interfaceId);
    if (!object) return L"";
    wchar_t text[kMaxIdLength + 1] = {};
    // The capacity counts the terminating zero, so kMaxIdLength + 1 characters are offered.
    EXPECT_EQ(object->GetText(text, kMaxIdLength + 1), S_OK);
    // Zero after one Release shows the object was created with a single reference and GetText kept
    // none.
    EXPECT_EQ(object->Release(), 0u);
    return text;
  }

  HMODULE module_ = nullptr;
  suite::PublicModuleCreateObject createObject_ = nullptr;
};

TEST_F(WorldVelBaseTest, EachIdentifierIsAStableTextOfItsOwn) {
  std::vector<std::wstring> texts;
  for (const IdCase& c : kIdCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    const std::wstring first = Read(*c.interfaceId);
    EXPECT_FALSE(first.empty());
    EXPECT_LE(first.size(), kMaxIdLength);
    // A second fresh object must give the same text, so the identifier does not change from object
    // to object.
    EXPECT_EQ(Read(*c.interfaceId), first);
    texts.push_back(first);
  }
  EXPECT_NE(texts[0], texts[1]);

  // The same in another process of the machine.
  const std::wstring idsFile = test::TracePath(L"orvane-world-machine-ids.txt").wstring();
  // Removes any file left by an earlier run so stale identifiers cannot match.
  DeleteFileW(idsFile.c_str());
  wchar_t self[MAX_PATH] = {};
  // The test program runs itself again, filtered to the writer test alone, so the identifiers are
  // read a second time in another process.
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The variable is set only around the child run and cleared right after, so the writer test
  // skips in every other run.
  SetEnvironmentVariableA(kIdsFileVariable, WideToUtf8(idsFile).c_str());
  const std::optional<DWORD> exitCode =
      test::RunAndWait(self, L"--gtest_filter=WorldVelBaseTest.WritesTheIdentifiersForAnotherRun");
  SetEnvironmentVariableA(kIdsFileVariable, nullptr);
  EXPECT_EQ(exitCode, std::optional<DWORD>(0));
  // One UTF-8 line per identifier, in the order of kIdCases, as the writer test writes them.
  std::ifstream written{std::filesystem::path(idsFile)};
  std::vector<std::wstring> otherTexts;
  for (std::string line; std::getline(written, line);) otherTexts.push_back(Utf8ToWide(line));
  EXPECT_EQ(otherTexts, texts);
  written.close();
  DeleteFileW(idsFile.c_str());
}

TEST_F(WorldVelBaseTest, WritesTheIdentifiersForAnotherRun) {
  const char* path = std::getenv(kIdsFileVariable);
  if (!path) GTEST_SKIP() << "run by EachIdentifierIsAStableTextOfItsOwn in a process of its own";
  std::ofstream out{std::filesystem::path(Utf8ToWide(path))};
  // Lines follow the order of kIdCases, which the reading test compares with its own texts.
  for (const IdCase& c : kIdCases) out << WideToUtf8(Read(*c.interfaceId)) << "\n";
}

TEST_F(WorldVelBaseTest, EachObjectAnswersForItselfAndIUnknownOnly) {
  for (const IdCase& c : kIdCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    IMachineIdText* object = Create(*c.interfaceId);
    ASSERT_NE(object, nullptr);
    // QueryInterface must hand back the very same pointer for IUnknown and for the object's own
    // interface, adding a reference that is released again.
    for (const GUID* asked : {&__uuidof(IUnknown), c.interfaceId}) {
      void* answer = nullptr;
      EXPECT_EQ(object->QueryInterface(*asked, &answer), S_OK);
      EXPECT_EQ(answer, static_cast<void*>(object));
      if (answer) static_cast<IUnknown*>(answer)->Release();
    }
    const IdCase& other = &c == &kIdCases[0] ? kIdCases[1] : kIdCases[0];
    for (const GUID* asked : {other.interfaceId, &kStrangerId}) {
      // The answer starts non-null so the test can see that a refused query clears it.
      void* answer = &object;
      EXPECT_EQ(object->QueryInterface(*asked, &answer), E_NOINTERFACE);
      EXPECT_EQ(answer, nullptr);
    }
    // After the balanced queries only the creation reference remains, so AddRef gives 2 and two
    // Releases bring it back to 0.
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
  }
}

TEST_F(WorldVelBaseTest, AnotherInterfaceIdGetsNoObject) {
  // IUnknown alone is refused too: only the two identifier interfaces create an object.
  for (const GUID* asked : {&kStrangerId, &__uuidof(IUnknown)}) {
    // Preset non-null to check that a refused creation sets the out pointer to null.
    void* object = &module_;
    EXPECT_EQ(createObject_(*asked, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(createObject_(suite::kMidInterfaceId, nullptr), E_POINTER);
}

TEST_F(WorldVelBaseTest, GetTextNeedsRoomForTheTextAndItsZero) {
  for (const IdCase& c : kIdCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    const std::wstring text = Read(*c.interfaceId);
    // More than four characters are needed so that a capacity of 4 is too small and the first four
    // characters can be searched for.
    ASSERT_GT(text.size(), 4u);
    IMachineIdText* object = Create(*c.interfaceId);
    ASSERT_NE(object, nullptr);
    const DWORD exact = static_cast<DWORD>(text.size() + 1);
    // For a ten-character text exact is 11, so capacities 0, 4 and 10 must all fail.
    for (const DWORD capacity : {DWORD{0}, DWORD{4}, exact - 1}) {
      SCOPED_TRACE(capacity);
      // The one extra '#' slot past the capacity catches any write beyond it.
      std::vector<wchar_t> buffer(capacity + 1, L'#');
      EXPECT_TRUE(FAILED(object->GetText(buffer.data(), capacity)));
      // No prefix of the identifier may land in a too-small buffer, so a failed call writes no
      // partial text.
      EXPECT_EQ(std::wstring(buffer.data(), capacity).find(text.substr(0, 4)), std::wstring::npos);
      EXPECT_EQ(buffer[capacity], L'#') << "written past the capacity";
    }
    std::vector<wchar_t> buffer(exact + 1, L'#');
    EXPECT_EQ(object->GetText(buffer.data(), exact), S_OK);
    EXPECT_EQ(std::wstring(buffer.data()), text);
    EXPECT_EQ(buffer[exact], L'#');
    // A null buffer is refused even when the capacity would fit the text.
    EXPECT_EQ(object->GetText(nullptr, exact), E_POINTER);
    object->Release();
  }
}

// How many lines "<call> <which> <this process>" the base module noted.
int CallsNoted(const std::wstring& call, const std::wstring& which) {
  // The process id limits the count to this process's lines, since other processes can note calls
  // in the same log.
  const std::wstring line = call + L" " + which + L" " + std::to_wstring(GetCurrentProcessId());
  return static_cast<int>(test::CountTraceLines(L"VelBaseCalls.log", WideToAscii(line)));
}

TEST_F(WorldVelBaseTest, EveryCreationAndReadIsNoted) {
  struct Noted {
    const wchar_t* call;
    const wchar_t* which;
    int before;
  };
  std::vector<Noted> noted;
  // Counts are taken before and compared as differences, so lines from earlier tests of this
  // process do not matter.
  for (const wchar_t* which : {L"Mid", L"Mid2", L"other"}) {
    for (const wchar_t* call : {L"CreateObject", L"GetText"}) {
      noted.push_back({call, which, CallsNoted(call, which)});
    }
  }
  // Per identifier: two objects, three reads (one too small); one stranger.
  for (const IdCase& c : kIdCases) {
    // Read creates one object and reads once; the second object reads twice, once with room and
    // once with too little.
    Read(*c.interfaceId);
    IMachineIdText* object = Create(*c.interfaceId);
    ASSERT_NE(object, nullptr);
    wchar_t text[kMaxIdLength + 1] = {};
    object->GetText(text, kMaxIdLength + 1);
    // A read that fails for lack of room must be noted as well.
    object->GetText(text, 4);
    object->Release();
  }
  void* object = nullptr;
  // The stranger id is expected to be noted as one creation under "other" and to give no object to
  // read.
  createObject_(kStrangerId, &object);

  for (const Noted& n : noted) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(n.call) + L" " + n.which));
    const bool other = std::wstring(n.which) == L"other";
    // Per identifier two creations (Read and Create) and three reads (one in Read, two after); for
    // "other" one creation and no read.
    const int expected = other ? (std::wstring(n.call) == L"CreateObject" ? 1 : 0)
                               : (std::wstring(n.call) == L"CreateObject" ? 2 : 3);
    EXPECT_EQ(CallsNoted(n.call, n.which) - n.before, expected);
  }
}

}  // namespace
}  // namespace orvane
