// A process whose network module is missing, not the maker's, or refuses
// to start: every task fails, and the module is tried once, never again,
// even once a good module lies in its place. And the table the module
// fills: the suite's size, a smaller one refused. Each case needs a process
// of its own (CTest runs this program once per case, by filter).
#include "campaign/net_task_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/kernel_handle_win.h"
#include "base/utf_convert.h"
#include "base/loaded_module_win.h"
#include "campaign/curl_functions.h"
#include "campaign/net_module_exports_win.h"
#include "net_test_world_win.h"

namespace orvane {
namespace {

using test::NetModuleCalls;
using test::TransferUrl;

// Tasks that would succeed with a working module.
void ExpectEveryTaskFails(const char* when) {
  for (const wchar_t* path : {L"/bytes/10", L"/missing"}) {
    const test::Outcome outcome = test::Fetch(TransferUrl(path));
    EXPECT_EQ(outcome.status, kNetTaskFailed) << when;
    EXPECT_EQ(outcome.lastError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << when;
    EXPECT_EQ(outcome.body, "") << when;
  }
}

TEST(NetModuleMissingTest, NoSuiteOrNoModuleFailsEveryTaskForTheProcess) {
  const std::size_t loads = NetModuleCalls("Load");
  test::TestSuite suite(L"orvane-net-missing\\VelSafe", nullptr);
  suite.Uninstall();
  ExpectEveryTaskFails("without the suite");
  suite.Reinstall();
  ExpectEveryTaskFails("suite without the module");
  ASSERT_TRUE(suite.PutModule("ORVANE_NET_MODULE_DLL"));
  ExpectEveryTaskFails("module put in place later");
  EXPECT_EQ(NetModuleCalls("Load"), loads);
}

TEST(NetModuleUnsignedTest, ModuleNotSignedByTheMakerIsNeverLoaded) {
  const std::size_t loads = NetModuleCalls("Load");
  test::TestSuite suite(L"orvane-net-unsigned\\VelSafe", "ORVANE_UNSIGNED_NET_MODULE_DLL");
  ExpectEveryTaskFails("unsigned module");
  ASSERT_TRUE(suite.PutModule("ORVANE_NET_MODULE_DLL"));
  ExpectEveryTaskFails("signed module put in place later");
  EXPECT_EQ(NetModuleCalls("Load"), loads);
}

TEST(NetModuleRefusingTest, FailedStartIsTriedOnceEvenByConcurrentFirstTasks) {
  const std::size_t loads = NetModuleCalls("Load");
  const std::size_t initLibs = NetModuleCalls("InitLibs");
  test::TestSuite suite(L"orvane-net-refusing\\VelSafe", "ORVANE_REFUSING_NET_MODULE_DLL");

  // Several first tasks at once: one load, one InitLibs, all failed.
  constexpr int kThreads = 4;
  std::vector<test::Outcome> outcomes(kThreads);
  const KernelHandle start(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      WaitForSingleObject(start.get(), INFINITE);
      outcomes[static_cast<std::size_t>(i)] = test::Fetch(TransferUrl(L"/bytes/10"));
    });
  }
  SetEvent(start.get());
  for (std::thread& thread : threads) thread.join();
  for (const test::Outcome& outcome : outcomes) {
    EXPECT_EQ(outcome.status, kNetTaskFailed);
    EXPECT_EQ(outcome.lastError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
  EXPECT_EQ(NetModuleCalls("Load") - loads, 1u);
  EXPECT_EQ(NetModuleCalls("InitLibs") - initLibs, 1u);

  ASSERT_TRUE(suite.PutModule("ORVANE_NET_MODULE_DLL"));
  ExpectEveryTaskFails("good module put in place later");
  EXPECT_EQ(NetModuleCalls("Load") - loads, 1u);
  EXPECT_EQ(NetModuleCalls("InitLibs") - initLibs, 1u);
}

// A module that imports a library lying beside the program loads and works;
// a copy of that library in the current folder is not the one taken.
TEST(NetModuleLeaningTest, ModuleImportsItsLibraryFromBesideTheProgramNotTheCurrentFolder) {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring programKit = program;
  programKit.resize(programKit.rfind(L'\\') + 1);
  programKit += L"VelNetKit.dll";
  ASSERT_NE(GetFileAttributesW(programKit.c_str()), INVALID_FILE_ATTRIBUTES);

  const test::ScratchFolder planted(L"orvane-net-planted");
  ASSERT_TRUE(CopyFileW(test::HostPathFromEnvironment("ORVANE_PLANTED_VELNETKIT_DLL").c_str(),
                        (planted / L"VelNetKit.dll").c_str(), FALSE));
  wchar_t previousFolder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previousFolder);
  ASSERT_TRUE(SetCurrentDirectoryW(planted.path().c_str()));
  const std::string mine = "Load " + std::to_string(GetCurrentProcessId()) + " ";
  const std::size_t kitLoads = test::TraceLinesWith(L"VelKitLoads.log", mine).size();
  // Wine hands out process ids again: an earlier process may have left
  // lines under this one's id.
  const std::size_t initCalls = NetModuleCalls("InitLibs");

  test::TestSuite suite(L"orvane-net-leaning\\VelSafe", "ORVANE_LEANING_NET_MODULE_DLL");
  const test::Outcome outcome = test::Fetch(TransferUrl(L"/bytes/10"));
  SetCurrentDirectoryW(previousFolder);
  EXPECT_EQ(outcome.status, kNetTaskSucceeded);
  EXPECT_EQ(outcome.body, test::PatternBytes(10));
  EXPECT_EQ(NetModuleCalls("InitLibs"), initCalls + 1);

  const std::vector<std::string> loads = test::TraceLinesWith(L"VelKitLoads.log", mine);
  ASSERT_EQ(loads.size(), kitLoads + 1);
  EXPECT_EQ(Utf8ToWide(loads.back().substr(mine.size())), programKit);
}

TEST(NetModuleTableTest, TheModuleFillsATableOfTheSuitesSizeAndRefusesASmallerOne) {
  EXPECT_EQ(curl::kTableSize, 256u);
  test::TestSuite suite(L"orvane-net-table\\VelSafe", "ORVANE_NET_MODULE_DLL");
  // The very module the program loads, called as the program calls it.
  const LoadedModule module(LoadLibraryW((suite.folder() / L"VelNetBase.dll").c_str()));
  ASSERT_TRUE(module);
  const auto initLibs = ExportOf<NetModuleInitLibs>(module.get(), kNetModuleInitLibs);
  ASSERT_NE(initLibs, nullptr);

  void* const untouched = &suite;
  for (const std::uint32_t count : {0u, 46u, 64u, 255u}) {
    SCOPED_TRACE(count);
    curl::FunctionTable table{};
    table.count = count;
    for (void*& entry : table.entries) entry = untouched;
    EXPECT_LT(initLibs(&table), 0);
    EXPECT_EQ(table.count, count);
    for (void* entry : table.entries) ASSERT_EQ(entry, untouched);
  }

  curl::FunctionTable table{};
  table.count = curl::kTableSize;
  for (void*& entry : table.entries) entry = untouched;
  ASSERT_GE(initLibs(&table), 0);
  EXPECT_EQ(table.count, curl::kTableSize);
  const curl::Functions functions = curl::FunctionsFromTable(table);
  for (const void* function :
       {reinterpret_cast<const void*>(functions.easyCleanup), reinterpret_cast<const void*>(functions.easyInit),
        reinterpret_cast<const void*>(functions.easyPerform), reinterpret_cast<const void*>(functions.easySetopt),
        reinterpret_cast<const void*>(functions.formAdd), reinterpret_cast<const void*>(functions.formFree),
        reinterpret_cast<const void*>(functions.globalInit), reinterpret_cast<const void*>(functions.slistAppend),
        reinterpret_cast<const void*>(functions.slistFreeAll)}) {
    EXPECT_NE(function, nullptr);
    EXPECT_NE(function, untouched);
  }
  // Every entry the module has no function for is null, none left as it was.
  std::size_t filled = 0;
  for (void* entry : table.entries) {
    EXPECT_NE(entry, untouched);
    if (entry) ++filled;
  }
  EXPECT_EQ(filled, 9u);

  // And the program's own table is taken: a task through the module works.
  EXPECT_EQ(test::Fetch(TransferUrl(L"/bytes/10")).status, kNetTaskSucceeded);
}

}  // namespace
}  // namespace orvane
