// Finding the browser and testing its runtime, on installs the test lays out
// in the prefix from the world's runtime and the variants built beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "browser/browser_install_win.h"
#include "browser/chrome_app_win.h"
#include "browser/runtime_loader_win.h"
#include "support/host_path_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"

namespace orvane {
namespace {

using test::HostPathFromEnvironment;
using test::ScopedRegistryValue;

// The registry places the search reads, each tested through one named value under
// HKEY_CURRENT_USER. ClientState holds the installer's path, the others hold folders.
constexpr wchar_t kClientState[] =
    L"Software\\Vel\\Velbrow6\\Update\\ClientState\\{7C1D4E2A-9B36-4F05-8A21-3E6F0D5B9C47}";
constexpr wchar_t kChrome[] = L"Software\\Vel\\Velbrow6\\Chrome";
constexpr wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Velbrow6.exe";
constexpr wchar_t kUninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velbrow6";

// Path of a prebuilt variant under the folder named by ORVANE_FIXTURES, such as x64\Velbrow.exe.
std::wstring Fixture(const wchar_t* relative) {
  return HostPathFromEnvironment("ORVANE_FIXTURES") + L"\\" + relative;
}

// ASSERT inside a void helper ends only the helper, so a failed copy is reported but the calling
// test goes on. The source is printed to show which file was missing.
void Copy(const std::wstring& from, const std::wstring& to) {
  ASSERT_FALSE(from.empty());
  ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE)) << testing::PrintToString(from);
}

// One browser install at a fixed place; every test lays out its own. The
// place never changes, since the program keeps the browser's executable
// paths once it has found them.
class BrowserInstall {
 public:
  // The four registry values are deleted first, so a test starts with no source recorded.
  // MakeParents makes the folders above its last part, so the dummy "x" leaves the Application
  // folder in place.
  BrowserInstall()
      : root_(L"orvane-browser"),
        clientState_(HKEY_CURRENT_USER, kClientState, L"UninstallString"),
        lastInstall_(HKEY_CURRENT_USER, kChrome, L"last_install_path"),
        appPath_(HKEY_CURRENT_USER, kAppPaths, L"Path"),
        uninstall_(HKEY_CURRENT_USER, kUninstall, L"InstallLocation") {
    clientState_.Delete();
    lastInstall_.Delete();
    appPath_.Delete();
    uninstall_.Delete();
    root_.MakeParents(L"Vel\\Velbrow6\\Application\\x");
  }

  // Root of the install, the folder one level above the product folder.
  std::wstring Vel() const { return root_ / L"Vel"; }
  // The Application folder, where the executables sit and under which each version folder lies.
  std::wstring Folder() const { return root_ / L"Vel\\Velbrow6\\Application"; }
  std::wstring VersionFolder(const std::wstring& version) const { return Folder() + L"\\" + version; }
  // The installer sits at Application\<version>\Installer\setup.exe. Discovery answers with this
  // path, and the test compares against it.
  std::wstring Setup(const std::wstring& version) const {
    return VersionFolder(version) + L"\\Installer\\setup.exe";
  }

  // Copies an executable into the Application folder. The second name places, for example,
  // Velbrowcore.exe beside it.
  void Executable(const std::wstring& source, const wchar_t* name = L"Velbrow.exe") const {
    Copy(source, Folder() + L"\\" + name);
  }

  // A version folder with the installer, the world's runtime and its data,
  // less the files named in without.
  void Runtime(const std::wstring& version, const std::vector<std::wstring>& without = {}) const {
    // Creates <version>\Installer before setup.exe is copied into it.
    root_.MakeParents(L"Vel\\Velbrow6\\Application\\" + version + L"\\Installer\\x");
    Copy(HostPathFromEnvironment("ORVANE_BROWSER_SETUP"), Setup(version));
    const std::wstring data = HostPathFromEnvironment("ORVANE_BROWSER_DATA");
    const std::pair<std::wstring, std::wstring> files[] = {
        {L"chrome.dll", HostPathFromEnvironment("ORVANE_CHROME_DLL")},
        {L"chrome_child.dll", HostPathFromEnvironment("ORVANE_CHROME_CHILD_DLL")},
        {L"chrome_elf.dll", HostPathFromEnvironment("ORVANE_CHROME_ELF_DLL")},
        {L"icudtl.dat", data + L"\\icudtl.dat"},
        {L"natives_blob.bin", data + L"\\natives_blob.bin"},
        {L"chrome_100_percent.pak", data + L"\\chrome_100_percent.pak"},
        {L"resources.pak", data + L"\\resources.pak"},
    };
    for (const auto& [name, source] : files) {
      bool skip = false;
      // A file is skipped if any entry of without names it exactly.
      for (const std::wstring& left : without) skip = skip || left == name;
      if (!skip) Copy(source, VersionFolder(version) + L"\\" + name);
    }
  }

  // Overwrites one file of a laid-out version folder with a variant.
  void Replace(const std::wstring& version, const wchar_t* name, const std::wstring& source) const {
    Copy(source, VersionFolder(version) + L"\\" + name);
  }

  const ScopedRegistryValue& clientState() const { return clientState_; }
  const ScopedRegistryValue& lastInstall() const { return lastInstall_; }
  const ScopedRegistryValue& appPath() const { return appPath_; }
  const ScopedRegistryValue& uninstall() const { return uninstall_; }

 private:
  test::ScratchFolder root_;
  ScopedRegistryValue clientState_;
  ScopedRegistryValue lastInstall_;
  ScopedRegistryValue appPath_;
  ScopedRegistryValue uninstall_;
};

// The version folder name the default runtime is laid out under.
constexpr wchar_t kVersion[] = L"13.5.2000.0";

class RuntimeDiscoveryTest : public testing::Test {
 protected:
  // Runs once before every test of the suite. GetBrowserExePath and GetBrowserCorePath are first
  // called while App Paths names this root, which fixes the paths the program keeps. Later
  // installs work because each one is laid out at the same root.
  static void SetUpTestSuite() {
    // Fix the executable paths the program keeps to this install's place.
    BrowserInstall install;
    install.Executable(HostPathFromEnvironment("ORVANE_BROWSER_EXE"));
    install.appPath().SetString(install.Folder());
    ASSERT_EQ(GetBrowserExePath(), install.Folder() + L"\\Velbrow.exe");
    ASSERT_EQ(GetBrowserCorePath(), install.Folder() + L"\\Velbrowcore.exe");
  }

  // A fresh install for each test, with all four registry values cleared by its constructor.
  void SetUp() override { install_ = std::make_unique<BrowserInstall>(); }
  // Destroyed before the next test builds its own at the same place.
  void TearDown() override { install_.reset(); }

  std::unique_ptr<BrowserInstall> install_;
};

TEST_F(RuntimeDiscoveryTest, EachRegistrySourceFindsTheInstall) {
  install_->Executable(HostPathFromEnvironment("ORVANE_BROWSER_EXE"));
  const std::wstring expected = install_->Setup(kVersion);
  struct Source {
    const wchar_t* name;
    const ScopedRegistryValue& value;
    std::wstring text;
  };
  // Each source in its own text form: ClientState holds the setup path itself, and
  // last_install_path holds the root with stray backslashes around it. App Paths holds the
  // Application folder with a trailing backslash, and Uninstall holds it bare. Every form must
  // lead to the same setup.exe.
  const Source sources[] = {
      {L"ClientState", install_->clientState(), expected},
      {L"last_install_path, backslashes around", install_->lastInstall(), L"\\" + install_->Vel() + L"\\\\"},
      {L"App Paths", install_->appPath(), install_->Folder() + L"\\"},
      {L"Uninstall", install_->uninstall(), install_->Folder()},
  };
  // With no source set, the search answers an empty string.
  EXPECT_EQ(FindBrowserSetup(), L"");
  for (const Source& source : sources) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(source.name)));
    source.value.SetString(source.text);
    EXPECT_EQ(FindBrowserSetup(), expected);
    // Deleted before the next source is set, so each source is tested alone.
    source.value.Delete();
  }
}

// Every place is offered in the search's order, each with why it was taken
// or passed over; the one FindBrowserSetup answers is the first taken.
TEST_F(RuntimeDiscoveryTest, CandidatesAreOfferedInOrderWithTheirOutcomes) {
  install_->Executable(HostPathFromEnvironment("ORVANE_BROWSER_EXE"));
  // last_install_path names a folder with no browser in it, so it must be passed over.
  install_->lastInstall().SetString(install_->Vel() + L"-elsewhere");
  install_->appPath().SetString(install_->Folder());
  install_->uninstall().SetString(install_->Folder());
  std::vector<std::pair<std::wstring, BrowserCandidateOutcome>> seen;
  VisitBrowserCandidates([&](const BrowserCandidate& candidate) {
    seen.emplace_back(candidate.value, candidate.outcome);
    if (candidate.outcome == BrowserCandidateOutcome::kTaken) {
      EXPECT_EQ(candidate.setup, install_->Setup(kVersion));
      EXPECT_EQ(candidate.executable, install_->Folder() + L"\\Velbrow.exe");
    }
    return true;
  });
  // ClientState is unset, last_install_path has no executable, and both folder sources are taken.
  // The visitor returns true each time, so all four sources are offered.
  const std::vector<std::pair<std::wstring, BrowserCandidateOutcome>> expected = {
      {L"UninstallString", BrowserCandidateOutcome::kNotRecorded},
      {L"last_install_path", BrowserCandidateOutcome::kNoExecutable},
      {L"Path", BrowserCandidateOutcome::kTaken},
      {L"InstallLocation", BrowserCandidateOutcome::kTaken},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(FindBrowserSetup(), install_->Setup(kVersion));

  // A visitor that stops is offered nothing more.
  int offered = 0;
  // The visitor returns true on the first offer and false on the second, so exactly two are
  // offered.
  VisitBrowserCandidates([&](const BrowserCandidate&) { return ++offered < 2; });
  EXPECT_EQ(offered, 2);
}

TEST_F(RuntimeDiscoveryTest, EarlierSourcesWinAndAFolderWithoutTheBrowserIsPassedOver) {
  install_->Executable(HostPathFromEnvironment("ORVANE_BROWSER_EXE"));
  install_->lastInstall().SetString(install_->Vel() + L"-elsewhere");
  install_->uninstall().SetString(install_->Folder());
  EXPECT_EQ(FindBrowserSetup(), install_->Setup(kVersion));
  // Set after the Uninstall record has already been found. The earlier-ranked ClientState replaces
  // it at once.
  install_->clientState().SetString(L"D:\\recorded\\setup.exe");
  // The installer's own record is taken as it stands, existing or not.
  EXPECT_EQ(FindBrowserSetup(), L"D:\\recorded\\setup.exe");
  // The recorded installer lies in no laid-out folder, so the runtime is neither usable nor
  // complete.
  EXPECT_FALSE(IsRuntimeUsable());
  EXPECT_FALSE(HasRequiredRuntimeFiles());
}

TEST_F(RuntimeDiscoveryTest, A64BitBrowserIsTakenThroughItsCore) {
  // A 64-bit executable alone is not taken: the search answers empty until Velbrowcore.exe is
  // beside it.
  install_->Executable(Fixture(L"x64\\Velbrow.exe"));
  install_->appPath().SetString(install_->Folder());
  EXPECT_EQ(FindBrowserSetup(), L"");
  install_->Executable(Fixture(L"core\\Velbrowcore.exe"), L"Velbrowcore.exe");
  EXPECT_EQ(FindBrowserSetup(), install_->Setup(L"13.6.0.0"));
  EXPECT_TRUE(IsBrowserInstalled());
}

// Both derived paths come from the ClientState setup path. The version folder is two levels above
// setup.exe and the Application folder three. With the record deleted, both are empty.
TEST_F(RuntimeDiscoveryTest, DerivedPathsFollowTheInstaller) {
  install_->clientState().SetString(install_->Setup(kVersion));
  EXPECT_EQ(VersionFolderFile(L"chrome.dll"), install_->VersionFolder(kVersion) + L"\\chrome.dll");
  EXPECT_EQ(AppFolderFile(L"components\\"), install_->Folder() + L"\\components\\");
  install_->clientState().Delete();
  EXPECT_EQ(VersionFolderFile(L"chrome.dll"), L"");
  EXPECT_EQ(AppFolderFile(L"components\\"), L"");
}

// One version folder layout: its name, the files left out, and the version, newness and
// completeness expected of it.
struct VersionFolderCase {
  const wchar_t* folder;
  std::vector<std::wstring> without;
  const wchar_t* runtimeVersion;
  bool newRuntime;
  bool requiredFiles;
};

class VersionFolderTest : public RuntimeDiscoveryTest,
                          public testing::WithParamInterface<VersionFolderCase> {};

// Lays out the version folder and records its installer. It then reads the runtime's version,
// whether it counts as new, and whether every file it needs is present.
TEST_P(VersionFolderTest, NamesTheRuntimeAndDecidesWhichFilesItNeeds) {
  const VersionFolderCase& c = GetParam();
  install_->Executable(HostPathFromEnvironment("ORVANE_BROWSER_EXE"));
  install_->Runtime(c.folder, c.without);
  install_->clientState().SetString(install_->Setup(c.folder));
  EXPECT_EQ(GetRuntimeVersion(), c.runtimeVersion);
  EXPECT_EQ(IsNewRuntime(), c.newRuntime);
  EXPECT_EQ(HasRequiredRuntimeFiles(), c.requiredFiles);
}

// The files only an old runtime needs, going by the cases below. Leaving them out keeps a
// 13.1.1001.0 runtime complete but not a 13.0.9999.0 one, so the line between new and old falls
// between those two.
const std::vector<std::wstring> kOldOnly = {L"chrome_child.dll", L"natives_blob.bin"};

// Missing resources.pak or icudtl.dat leaves even a new runtime incomplete. Without chrome.dll no
// version is read, so the runtime counts as neither new nor complete.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionFolderTest,
    testing::Values(
        VersionFolderCase{L"13.5.2000.0", {}, L"13.5.2000.0", true, true},
        VersionFolderCase{L"13.1.1001.0", kOldOnly, L"13.1.1001.0", true, true},
        VersionFolderCase{L"13.0.9999.0", kOldOnly, L"13.0.9999.0", false, false},
        VersionFolderCase{L"13.0.9999.0", {}, L"13.0.9999.0", false, true},
        // Without a dot the name says nothing: chrome.dll's own version speaks.
        VersionFolderCase{L"1350", {}, L"13.5.2000.0", true, true},
        VersionFolderCase{L"13.5.2000.0", {L"resources.pak"}, L"13.5.2000.0", true, false},
        VersionFolderCase{L"13.5.2000.0", {L"icudtl.dat"}, L"13.5.2000.0", true, false},
        VersionFolderCase{L"13.5.2000.0", {L"chrome.dll"}, L"", false, false}));

// One usable-runtime case: the runtime file replaced by a fixture variant or deleted, and the
// expected verdict of JudgeRuntime.
struct UsableCase {
  const wchar_t* name;
  const wchar_t* folder;
  const wchar_t* replaced;
  const wchar_t* variant;  // fixture, or null to delete the file
  bool usable;
  // The verdict JudgeRuntime must return for this layout.
  RuntimeVerdict verdict;      // the step that decides, as the diagnosis reads it
  // When set, the full path expected in judgement.file is built from the case's version folder.
  const wchar_t* verdictFile;  // the file that step names, or null
};

class RuntimeUsableTest : public RuntimeDiscoveryTest,
                          public testing::WithParamInterface<UsableCase> {};

TEST_P(RuntimeUsableTest, ChecksSignaturesAndVersions) {
  const UsableCase& c = GetParam();
  SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
  install_->Executable(HostPathFromEnvironment("ORVANE_BROWSER_EXE"));
  install_->Runtime(c.folder);
  // The full runtime is laid out first, then the one file is swapped for a variant or deleted.
  if (c.replaced) {
    if (c.variant) {
      install_->Replace(c.folder, c.replaced, Fixture(c.variant));
    } else {
      ASSERT_TRUE(DeleteFileW((install_->VersionFolder(c.folder) + L"\\" + c.replaced).c_str()));
    }
  }
  // Recorded last, so discovery sees the changed folder.
  install_->clientState().SetString(install_->Setup(c.folder));
  EXPECT_EQ(IsRuntimeUsable(), c.usable);
  const RuntimeJudgement judgement = JudgeRuntime();
  EXPECT_EQ(judgement.verdict, c.verdict);
  // Cases without a named file leave judgement.file unchecked.
  if (c.verdictFile) {
    EXPECT_EQ(judgement.file, install_->VersionFolder(c.folder) + L"\\" + c.verdictFile);
  }
}

// The chrome_1214 and chrome_1215 variants sit either side of the minimum: one build short is too
// old, while the minimum itself is usable. An unsigned variant copied as chrome_child.dll is
// refused on an old runtime, which needs that library. A new runtime needs no child library at
// all.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeUsableTest,
    testing::Values(
        UsableCase{L"the world's runtime", L"13.5.2000.0", nullptr, nullptr, true, RuntimeVerdict::kUsable, nullptr},
        UsableCase{L"chrome.dll one build short", L"13.5.2000.0", L"chrome.dll", L"chrome_1214\\chrome.dll", false,
                   RuntimeVerdict::kTooOld, L"chrome.dll"},
        UsableCase{L"chrome.dll at the minimum", L"13.5.2000.0", L"chrome.dll", L"chrome_1215\\chrome.dll", true,
                   RuntimeVerdict::kUsable, nullptr},
        UsableCase{L"chrome.dll unsigned", L"13.5.2000.0", L"chrome.dll", L"chrome_unsigned\\chrome.dll", false,
                   RuntimeVerdict::kNotMakers, L"chrome.dll"},
        // Signed, but without a version to compare: no proof it is recent enough.
        UsableCase{L"chrome.dll without a version", L"13.5.2000.0", L"chrome.dll", L"chrome_unversioned\\chrome.dll",
                   false, RuntimeVerdict::kVersionUnread, L"chrome.dll"},
        UsableCase{L"a new runtime without its child library", L"13.5.2000.0", L"chrome_child.dll", nullptr, true,
                   RuntimeVerdict::kUsable, nullptr},
        UsableCase{L"an old runtime with an unsigned child library", L"13.0.9999.0", L"chrome_child.dll",
                   L"chrome_unsigned\\chrome.dll", false, RuntimeVerdict::kNotMakers, L"chrome_child.dll"},
        UsableCase{L"a runtime file missing", L"13.5.2000.0", L"icudtl.dat", nullptr, false,
                   RuntimeVerdict::kMissingFile, L"icudtl.dat"}));

// Loaded libraries stay for the process, so the loading tests keep their
// runtime apart from the install the other tests lay out again and again.
class RuntimeLoadTest : public RuntimeDiscoveryTest {
 protected:
  // A scratch root of its own for runtimes that get loaded, apart from orvane-browser.
  RuntimeLoadTest() : loaded_(L"orvane-browser-loaded") {}

  // A runtime in a folder of its own, which the installer's record names.
  std::wstring LayOutRuntime(const wchar_t* elfVariant = nullptr) {
    install_->Executable(HostPathFromEnvironment("ORVANE_BROWSER_EXE"));
    // Two fixed folder names: "refused" for a start-up library variant and "kept" for the build's
    // own. The two layouts never share a folder. The value is a full folder path.
    const std::wstring version = loaded_ / (elfVariant ? L"refused" : L"kept");
    // Creates the kept or refused folder and its Installer folder.
    loaded_.MakeParents(std::wstring(elfVariant ? L"refused" : L"kept") + L"\\Installer\\setup.exe");
    Copy(HostPathFromEnvironment("ORVANE_BROWSER_SETUP"), version + L"\\Installer\\setup.exe");
    Copy(HostPathFromEnvironment("ORVANE_CHROME_DLL"), version + L"\\chrome.dll");
    Copy(HostPathFromEnvironment("ORVANE_CHROME_CHILD_DLL"), version + L"\\chrome_child.dll");
    Copy(elfVariant ? Fixture(elfVariant) : HostPathFromEnvironment("ORVANE_CHROME_ELF_DLL"),
         version + L"\\chrome_elf.dll");
    // Records the installer, so discovery leads to this folder and not to the per-test install.
    install_->clientState().SetString(version + L"\\Installer\\setup.exe");
    return version;
  }

  test::ScratchFolder loaded_;
};

TEST_F(RuntimeLoadTest, ARefusedStartUpLibraryStopsTheLoad) {
  // A foreign chrome_elf.dll stops the load, and no main entry is kept.
  LayOutRuntime(L"elf_foreign\\chrome_elf.dll");
  EXPECT_FALSE(LoadMainRuntime());
  EXPECT_EQ(TheRuntimeLoader().mainEntry, nullptr);
}

TEST_F(RuntimeLoadTest, EntryPointsAreResolvedOnceAndKept) {
  const std::wstring version = LayOutRuntime();
  ASSERT_TRUE(LoadMainRuntime());
  const runtime::ChromeShellFunction main = TheRuntimeLoader().mainEntry;
  ASSERT_NE(main, nullptr);
  // chrome_elf.dll from this very folder is loaded into the process.
  EXPECT_NE(GetModuleHandleW((version + L"\\chrome_elf.dll").c_str()), nullptr);
  ASSERT_TRUE(LoadChildRuntime());
  EXPECT_NE(TheRuntimeLoader().childEntry, nullptr);
  // The child entry is a separate function from the main one.
  EXPECT_NE(TheRuntimeLoader().childEntry, main);

  // Kept even when the install changes underneath.
  install_->clientState().SetString(install_->Setup(L"13.9.0.0"));
  EXPECT_TRUE(LoadMainRuntime());
  EXPECT_EQ(TheRuntimeLoader().mainEntry, main);
  // The entry runs the application object it is given.
  EXPECT_EQ(main(GetModuleHandleW(nullptr), &TheChromeApp()), 0);
}

TEST_F(RuntimeDiscoveryTest, NoBrowserNothingLoads) {
  // The per-test install has no executable and no registry record, so nothing is found, nothing is
  // usable and no version is read.
  EXPECT_FALSE(IsBrowserInstalled());
  EXPECT_FALSE(IsRuntimeUsable());
  EXPECT_EQ(GetRuntimeVersion(), L"");
}

}  // namespace
}  // namespace orvane
