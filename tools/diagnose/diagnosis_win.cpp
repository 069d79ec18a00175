/*
 * Builds the diagnosis report: a tree of sections on the program, the suite, the browser runtime,
 * deployment, the account, the campaign, the machine ids and other running instances. Diagnose
 * calls the first four section builders in a fixed order, and each of them appends findings to one
 * shared list. DecideMall turns that list into the verdict, so only those four sections can affect
 * the summary and the exit status. The remaining four sections are built after the verdict and
 * only add detail. Most checks call the program's own routines (the signer names, the suite-file
 * and runtime judgements, the instance search), so the report shows the decisions those routines
 * make.
 */
#include "diagnosis_win.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "app/dpi_awareness_win.h"
#include "base/com_ptr_win.h"
#include "base/file_system_win.h"
#include "base/kernel_handle_win.h"
#include "base/utf_convert.h"
#include "base/windows_version_win.h"
#include "browser/browser_install_win.h"
#include "browser/runtime_loader_win.h"
#include "browser/start_url.h"
#include "campaign/net_module_exports_win.h"
#include "campaign/net_status.h"
#include "campaign/net_task_win.h"
#include "campaign/program_records_win.h"
#include "deployment.h"
#include "signing/signer_names.h"
#include "suite/account_names.h"
#include "suite/account_share_data_win.h"
#include "suite/file_version_win.h"
#include "suite/integrity_check_win.h"
#include "suite/public_module_win.h"
#include "suite/suite_edition_win.h"
#include "suite/suite_folder_win.h"
#include "suite/vel_vip_helper_win.h"
#include "window/single_instance_win.h"

namespace orvane {
namespace {

using Text = std::string;

// True only when the attributes can be read and the directory bit is set; a plain file at the path
// gives false.
bool IsExistingFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Every piece of report text is UTF-8, so wide paths and names pass through these two helpers.
Text U8(const std::wstring& text) { return WideToUtf8(text); }
ReportValue WText(const std::wstring& text) { return ReportValue::Text(U8(text)); }

// The signer as the program's subject check sees it.
ReportValue SignerOf(const std::wstring& path) {
  ReportValue signer = ReportValue::Object();
  std::string subject, thumbprint, issuer;
  // A missing file is reported as kSignatureUnreadable without calling ReadSignerNames. The
  // subject appears only with kSignatureOk, and the maker flag is false for any other result.
  const int result = IsExistingFile(path) ? ReadSignerNames(path, subject, thumbprint, issuer) : kSignatureUnreadable;
  signer.Set("result", ReportValue::Number(result));
  signer.Set("subject", result == kSignatureOk ? ReportValue::Text(subject) : ReportValue::Null());
  signer.Set("maker", ReportValue::Flag(result == kSignatureOk && IsMakerSubject(subject)));
  return signer;
}

// Gives the report's text for a verdict; a value outside the listed enumerators reads "unknown".
const char* SuiteFileVerdictName(SuiteFileVerdict verdict) {
  switch (verdict) {
    case SuiteFileVerdict::kTrusted: return "trusted";
    case SuiteFileVerdict::kMissing: return "missing";
    case SuiteFileVerdict::kNoSuite: return "no-suite";
    case SuiteFileVerdict::kOutsideSuite: return "outside-suite";
    case SuiteFileVerdict::kNotMakers: return "not-makers";
  }
  return "unknown";
}

const char* RuntimeVerdictName(RuntimeVerdict verdict) {
  switch (verdict) {
    case RuntimeVerdict::kUsable: return "usable";
    case RuntimeVerdict::kMissingFile: return "missing-file";
    case RuntimeVerdict::kNoBrowser: return "no-browser";
    case RuntimeVerdict::kNotMakers: return "not-makers";
    case RuntimeVerdict::kVersionUnread: return "version-unread";
    case RuntimeVerdict::kTooOld: return "too-old";
  }
  return "unknown";
}

// These names appear as each candidate's "outcome". RuntimeSection replaces "taken" with a
// passed-over name for any taken candidate after the first.
const char* CandidateOutcomeName(BrowserCandidateOutcome outcome) {
  switch (outcome) {
    case BrowserCandidateOutcome::kNotRecorded: return "not-recorded";
    case BrowserCandidateOutcome::kNoExecutable: return "no-browser-executable";
    case BrowserCandidateOutcome::kOnly64Bit: return "only-64-bit-browser";
    case BrowserCandidateOutcome::kTaken: return "taken";
  }
  return "unknown";
}

// Any root other than these three is shown as "?".
Text RootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return "HKCU";
  if (root == HKEY_USERS) return "HKU";
  if (root == HKEY_LOCAL_MACHINE) return "HKLM";
  return "?";
}

// --- the program -------------------------------------------------------------

ReportValue ProgramSection(const std::wstring& programPath, std::vector<Finding>& findings) {
  ReportValue program = ReportValue::Object();
  program.Set("path", WText(programPath));
  program.Set("present", ReportValue::Flag(IsExistingFile(programPath)));
  program.Set("version", WText(GetFileVersionText(programPath.c_str())));
  program.Set("signer", SignerOf(programPath));
  program.Set("windows", WText(FormatWindowsVersion()));
  // This is the only check in the section that adds a finding, and it is the one that carries
  // kWindowsTooOld.
  const bool vista = IsVistaOrLater();
  program.Set("windows_gate_passed", ReportValue::Flag(vista));
  if (!vista) findings.push_back({MallCause::kWindowsTooOld, "Windows is older than Vista; Orvane ends at once"});
  // Starts empty, so a decision outside the four listed cases leaves the "dpi" text empty.
  const char* dpi = "";
  switch (DecideDpiAwareness()) {
    case DpiDecision::kWindowsTooOld: dpi = "left as it is (before Windows 8.1)"; break;
    case DpiDecision::kAlreadyAware: dpi = "already DPI-aware"; break;
    case DpiDecision::kSystemAware: dpi = "made system-DPI-aware"; break;
    case DpiDecision::kNoThreadContext: dpi = "left as it is (no SetThreadDpiAwarenessContext)"; break;
  }
  program.Set("dpi", ReportValue::Text(dpi));
  // Running as SYSTEM in the desktop's session, the program reads the
  // desktop user's records of the browser; otherwise its own user's.
  const std::wstring& sid = DesktopUserSid();
  // A non-empty sid means the program would run as SYSTEM for the desktop user. For example,
  // records_read_from then reads "HKU\<sid> then HKCU" rather than just "HKCU".
  program.Set("runs_as_system_for_desktop_user", ReportValue::Flag(!sid.empty()));
  program.Set("records_read_from", ReportValue::Text(sid.empty() ? "HKCU" : "HKU\\" + U8(sid) + " then HKCU"));
  return program;
}

// --- the suite ---------------------------------------------------------------

struct SuiteComponent {
  const char* role;
  const wchar_t* relativePath;  // below the suite folder
  const char* without;          // what the user misses when it is refused
  // Only the crash reporter's entry gives a fourth value; every other entry keeps this default in
  // its finding text.
  const char* noticeShows = "when it is used";  // when the program shows the damage notice for it
};

// Reported in this order. ComponentEntry turns each entry into one report entry and, when the file
// is refused or missing, one finding with cause kNone.
constexpr SuiteComponent kComponents[] = {
    // Checked at every start, before the runtime: its notice holds the page back until answered.
    {"crash reporter", L"CrashReport.dll", "crash reports", "at every start, before the page"},
    {"public module", L"VelBase.dll", "the machine ids"},
    {"account module", L"VelLogin.dll", "the login token and cookies"},
    {"account module", L"Utils\\VelExpData.dll", "the account's name"},
    {"account module", L"Utils\\VelExpClient.dll", "login and logout pushes"},
    {"account module", L"Utils\\VelExpLogin.dll", "the login dialog and logout"},
    {"network module", kNetModuleFileName, "the campaign's downloads"},
    {"tray-login module", L"guardmon\\VelTrayLogin.tpi", "the environment state"},
    {"account panel", L"Utils\\IdPanel.exe", "the VIP pages"},
    {"module updater", L"Utils\\moduleUpdate.exe", "the VIP pages on an old suite"},
    {"feedback tool", L"Utils\\VelFeedback.exe", "feedback"},
};

// Reported with presence and version only; a missing theme file adds no finding.
constexpr const wchar_t* kThemeFiles[] = {
    L"Config\\newui\\themes\\default\\idkitNewVipX\\idkit_hy_theme.ui",
    L"Config\\newui\\themes\\default\\theme.xml",
    L"Utils\\Skin\\IdWebPane.uiz",
};

ReportValue ComponentEntry(const std::wstring& folder, const SuiteComponent& component,
                           std::vector<Finding>& findings) {
  // SuiteSection passes an empty folder when the suite is not installed. The path then stays
  // empty, the entry shows a null path, and the verdict becomes kNoSuite without JudgeSuiteFile
  // being called, so no finding is added.
  const std::wstring path = folder.empty() ? std::wstring() : folder + L"\\" + component.relativePath;
  ReportValue entry = ReportValue::Object();
  entry.Set("name", WText(component.relativePath));
  entry.Set("role", ReportValue::Text(component.role));
  entry.Set("path", path.empty() ? ReportValue::Null() : WText(path));
  const bool present = !path.empty() && IsExistingFile(path);
  entry.Set("present", ReportValue::Flag(present));
  entry.Set("version", present ? WText(GetFileVersionText(path.c_str())) : ReportValue::Null());
  entry.Set("signer", present ? SignerOf(path) : ReportValue::Null());
  // The network module is taken on its signature alone; the others pass
  // the suite's integrity check, whose notice the program shows on refusal.
  const bool network = lstrcmpiW(component.relativePath, kNetModuleFileName) == 0;
  const SuiteFileVerdict verdict = path.empty() ? SuiteFileVerdict::kNoSuite : JudgeSuiteFile(path);
  entry.Set("integrity", ReportValue::Text(SuiteFileVerdictName(verdict)));
  // Example: a refused VelBase.dll gives "Utils-less name VelBase.dll (public module) is not
  // signed by the maker: no the machine ids, and the suite's damage notice shows when it is used".
  // For the network module the clause about the notice is left out.
  if (verdict == SuiteFileVerdict::kNotMakers) {
    findings.push_back({MallCause::kNone, U8(component.relativePath) + " (" + component.role +
                                              ") is not signed by the maker: no " + component.without +
                                              (network ? "" : std::string(", and the suite's damage notice shows ") + component.noticeShows)});
  } else if (verdict == SuiteFileVerdict::kMissing && !folder.empty()) {
    findings.push_back({MallCause::kNone, U8(component.relativePath) + " (" + component.role +
                                              ") is missing: no " + component.without});
  }
  return entry;
}

// The whole-suite finding (no record, or folder absent) is added once, and the components then get
// an empty folder. This stops eleven extra per-file findings from repeating it.
ReportValue SuiteSection(std::vector<Finding>& findings) {
  ReportValue suite = ReportValue::Object();
  const std::wstring folder = GetSuiteFolder();
  suite.Set("folder", folder.empty() ? ReportValue::Null() : WText(folder));
  const bool installed = !folder.empty() && IsExistingFolder(folder);
  suite.Set("folder_exists", ReportValue::Flag(installed));
  if (folder.empty()) {
    findings.push_back({MallCause::kNone,
                        "the VelSafe suite is not installed (no App Paths record): no account, VIP pages, "
                        "machine ids or campaign downloads"});
  } else if (!installed) {
    findings.push_back({MallCause::kNone, "the suite folder " + U8(folder) + " is not there"});
  }
  // For example, edition bits 0x1A are written as "0x001A". The sixteen bytes hold any 32-bit
  // value in this form.
  char edition[16];
  std::snprintf(edition, sizeof(edition), "0x%04X", DetectSuiteEdition());
  suite.Set("edition_bits", ReportValue::Text(edition));
  suite.Set("speed_edition", ReportValue::Flag(IsSpeedEdition()));
  suite.Set("account_panel_usable", ReportValue::Flag(IsIdPanelUsable() != 0));
  ReportValue themes = ReportValue::List();
  for (const wchar_t* theme : kThemeFiles) {
    ReportValue entry = ReportValue::Object();
    entry.Set("name", WText(theme));
    wchar_t version[512] = {};
    // The path is built even when the folder is empty. The !folder.empty() test on the next line
    // keeps such a path from counting as present.
    const std::wstring path = folder + L"\\" + theme;
    const bool present = !folder.empty() && IsExistingFile(path);
    entry.Set("present", ReportValue::Flag(present));
    // GetThemeVersion is called only for a present file, with the buffer's 512 characters. If it
    // fails, the version is null rather than empty text.
    entry.Set("version", present && GetThemeVersion(path.c_str(), version, 512) ? WText(version) : ReportValue::Null());
    themes.Add(std::move(entry));
  }
  suite.Set("themes", std::move(themes));
  ReportValue components = ReportValue::List();
  for (const SuiteComponent& component : kComponents) {
    components.Add(ComponentEntry(installed ? folder : std::wstring(), component, findings));
  }
  suite.Set("components", std::move(components));
  return suite;
}

// --- the runtime -------------------------------------------------------------

RuntimeFileOf FilesOfSetup(const std::wstring& setup) {
  // Captures the setup path by value, so the returned callable stays usable after the caller's
  // string is gone. Passing an empty name yields the version folder itself, which RuntimeSection
  // reports.
  return [setup](const std::wstring& name) { return VersionFolderFileOfSetup(setup, name); };
}

ReportValue RuntimeFiles(const RuntimeFileOf& fileOf) {
  ReportValue files = ReportValue::List();
  // Seven runtime files. Version and signer are read only for the DLLs among them, and only when
  // they are present.
  for (const wchar_t* name : {L"chrome.dll", L"chrome_elf.dll", L"chrome_child.dll", L"natives_blob.bin",
                              L"icudtl.dat", L"chrome_100_percent.pak", L"resources.pak"}) {
    const std::wstring path = fileOf(name);
    ReportValue entry = ReportValue::Object();
    entry.Set("name", WText(name));
    const bool present = !path.empty() && IsExistingFile(path);
    entry.Set("present", ReportValue::Flag(present));
    if (present && std::wstring(name).ends_with(L".dll")) {
      entry.Set("version", WText(ReadFileVersionText(path)));
      entry.Set("signer", SignerOf(path));
    }
    files.Add(std::move(entry));
  }
  return files;
}

ReportValue JudgementEntry(const RuntimeJudgement& judgement) {
  ReportValue entry = ReportValue::Object();
  entry.Set("verdict", ReportValue::Text(RuntimeVerdictName(judgement.verdict)));
  entry.Set("file", judgement.file.empty() ? ReportValue::Null() : WText(judgement.file));
  entry.Set("runtime_version", WText(judgement.version));
  entry.Set("chrome_dll_version", judgement.chromeVersion.empty() ? ReportValue::Null() : WText(judgement.chromeVersion));
  entry.Set("minimum", WText(kMinimumChromeDllVersion));
  entry.Set("new_runtime", ReportValue::Flag(judgement.newRuntime));
  return entry;
}

// The program's two steps: IsRuntimeUsable, then the libraries LoadMainRuntime takes.
RuntimeJudgement WholeJudgement(const RuntimeFileOf& fileOf, const std::function<bool()>& browserInstalled) {
  // The second step runs only when the first passes. If the libraries fail, their verdict and file
  // replace the first step's, while the version fields and the new-runtime flag from the first
  // step are kept.
  RuntimeJudgement judgement = JudgeRuntimeFiles(fileOf, browserInstalled);
  if (judgement.verdict != RuntimeVerdict::kUsable) return judgement;
  const RuntimeJudgement libraries = JudgeMainRuntimeLibraries(fileOf);
  if (libraries.verdict == RuntimeVerdict::kUsable) return judgement;
  judgement.verdict = libraries.verdict;
  judgement.file = libraries.file;
  return judgement;
}

// Returns empty text for kUsable; RuntimeSection calls it only for other verdicts.
Text RuntimeFindingText(const RuntimeJudgement& judgement) {
  const Text file = U8(judgement.file);
  switch (judgement.verdict) {
    case RuntimeVerdict::kMissingFile: return "the browser runtime is incomplete: " + file + " is missing";
    case RuntimeVerdict::kNoBrowser: return "the browser runtime is incomplete: Velbrow.exe and Velbrowcore.exe are missing";
    case RuntimeVerdict::kNotMakers: return "the browser runtime is not the maker's: " + file + " is not signed by the maker";
    case RuntimeVerdict::kVersionUnread: return "the browser runtime's chrome.dll has no version to read";
    case RuntimeVerdict::kTooOld:
      return "the browser runtime is too old: chrome.dll " + U8(judgement.chromeVersion) + " is below " +
             U8(kMinimumChromeDllVersion);
    case RuntimeVerdict::kUsable: break;
  }
  return {};
}

// Groups the verdicts into report causes. A chrome.dll whose version cannot be read counts as too
// old, just like a version below the minimum.
MallCause RuntimeCause(RuntimeVerdict verdict) {
  switch (verdict) {
    case RuntimeVerdict::kMissingFile:
    case RuntimeVerdict::kNoBrowser: return MallCause::kRuntimeIncomplete;
    case RuntimeVerdict::kNotMakers: return MallCause::kRuntimeNotMakers;
    case RuntimeVerdict::kVersionUnread:
    case RuntimeVerdict::kTooOld: return MallCause::kRuntimeTooOld;
    case RuntimeVerdict::kUsable: break;
  }
  return MallCause::kNone;
}

ReportValue RuntimeSection(std::vector<Finding>& findings) {
  ReportValue runtime = ReportValue::Object();
  ReportValue candidates = ReportValue::List();
  // State kept across the visitor's calls: whether a taken candidate has been seen yet, and the
  // setup of the first one.
  bool taken = false;
  std::wstring firstTaken;
  VisitBrowserCandidates([&](const BrowserCandidate& candidate) {
    ReportValue entry = ReportValue::Object();
    entry.Set("record", ReportValue::Text(RootName(candidate.root) + "\\" + U8(candidate.key) + " " + U8(candidate.value)));
    entry.Set("recorded", candidate.recorded.empty() ? ReportValue::Null() : WText(candidate.recorded));
    entry.Set("executable", candidate.executable.empty() ? ReportValue::Null() : WText(candidate.executable));
    if (!candidate.executable.empty()) entry.Set("executable_version", WText(ReadFileVersionText(candidate.executable)));
    entry.Set("setup", candidate.setup.empty() ? ReportValue::Null() : WText(candidate.setup));
    // The search stops at the first one taken; later ones are passed over.
    const char* outcome = CandidateOutcomeName(candidate.outcome);
    // Example: if A and then B are both taken, A reads "taken" and B reads
    // "passed-over-earlier-taken". B gets its own file listing only when its setup differs from
    // A's.
    if (candidate.outcome == BrowserCandidateOutcome::kTaken && taken) outcome = "passed-over-earlier-taken";
    entry.Set("outcome", ReportValue::Text(outcome));
    // Files are shown for the install taken, and for a later one only when
    // it names another install.
    if (candidate.outcome == BrowserCandidateOutcome::kTaken && (!taken || candidate.setup != firstTaken)) {
      const RuntimeFileOf fileOf = FilesOfSetup(candidate.setup);
      entry.Set("version_folder", WText(fileOf(L"")));
      entry.Set("files", RuntimeFiles(fileOf));
      // Judges this candidate's install as the program would. Here the browser counts as installed
      // when either executable sits in the candidate's app folder; the lambda is used only during
      // this call.
      entry.Set("judgement", JudgementEntry(WholeJudgement(fileOf, [&] {
        return IsExistingFile(AppFolderFileOfSetup(candidate.setup, L"Velbrow.exe")) ||
               IsExistingFile(AppFolderFileOfSetup(candidate.setup, L"Velbrowcore.exe"));
      })));
    }
    if (candidate.outcome == BrowserCandidateOutcome::kTaken && !taken) {
      taken = true;
      firstTaken = candidate.setup;
    }
    candidates.Add(std::move(entry));
    return true;
  });
  runtime.Set("candidates", std::move(candidates));
  // The chosen setup comes from the program's own search, not from the candidates listed above.
  // When it is empty, no runtime judgement is made.
  const std::wstring setup = FindBrowserSetup();
  runtime.Set("chosen_setup", setup.empty() ? ReportValue::Null() : WText(setup));
  if (setup.empty()) {
    findings.push_back({MallCause::kRuntimeNotFound,
                        "the Velbrow browser runtime is not installed: no record names a usable install"});
    runtime.Set("verdict", ReportValue::Text("not-found"));
    return runtime;
  }
  // The program's own decision on the installed runtime, as it makes it.
  const RuntimeJudgement judgement = WholeJudgement(
      [](const std::wstring& name) { return VersionFolderFile(name); }, IsBrowserInstalled);
  runtime.Set("verdict", ReportValue::Text(RuntimeVerdictName(judgement.verdict)));
  runtime.Set("judgement", JudgementEntry(judgement));
  if (judgement.verdict != RuntimeVerdict::kUsable) {
    findings.push_back({RuntimeCause(judgement.verdict), RuntimeFindingText(judgement)});
  }
  return runtime;
}

// --- deployment and the probe ------------------------------------------------

// The start page as the program composes it, named after the program's file.
std::wstring StartPageOf(const std::wstring& programPath) {
  // Keeps the file name after the last slash of either kind. With no slash, npos + 1 wraps to 0
  // and the whole path is kept. For example, "D:\Apps\Orvane.exe" gives "Orvane.exe".
  std::wstring name = programPath.substr(programPath.find_last_of(L"\\/") + 1);
  // Drops the extension, so "Orvane.exe" becomes "Orvane"; a name with no dot stays whole.
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.resize(dot);
  // The tick count is part of the URL, so each call composes a different page address.
  return ComposeStartUrl(deployment::kWebHost, GetTickCount(), name, L"");
}

ReportValue DeploymentSection(const std::wstring& programPath, const DiagnoseOptions& options,
                              std::vector<Finding>& findings) {
  ReportValue deployment = ReportValue::Object();
  deployment.Set("web_host", ReportValue::Text(deployment::kWebHost));
  deployment.Set("cdn_host", ReportValue::Text(deployment::kCdnHost));
  deployment.Set("cookie_domain", ReportValue::Text(deployment::kCookieDomain));
  const std::wstring page = StartPageOf(programPath);
  deployment.Set("start_page", WText(page));
  // Without --probe only the hosts and the composed page are reported, and no network finding can
  // arise.
  if (!options.probe) {
    deployment.Set("probe", ReportValue::Text("not run (--probe runs it)"));
    return deployment;
  }
  ReportValue probe = ReportValue::Object();
  const std::wstring folder = GetSuiteFolder();
  const std::wstring module = folder.empty() ? std::wstring() : folder + L"\\" + kNetModuleFileName;
  // The task takes only the maker's module; without it nothing can be asked.
  if (module.empty() || !IsExistingFile(module) || !IsSignedByMaker(module)) {
    probe.Set("result", ReportValue::Text("not run: the suite's network module is missing or not the maker's"));
    deployment.Set("probe", std::move(probe));
    return deployment;
  }
  CNetTask task;
  task.SetUrl(page);
  task.SetTimeout(options.probeTimeoutSeconds);
  const ULONGLONG start = GetTickCount64();
  task.Run();
  // Read straight after Run, before any other call can overwrite the thread's last error. It is
  // reported only when the task did not succeed.
  const DWORD error = GetLastError();
  const bool answered = task.GetStatus() == kNetTaskSucceeded;
  probe.Set("timeout_seconds", ReportValue::Number(options.probeTimeoutSeconds));
  probe.Set("answered", ReportValue::Flag(answered));
  probe.Set("transfer_result", ReportValue::Number(answered ? 0 : static_cast<std::int64_t>(error)));
  // Elapsed time of Run, measured with the 64-bit tick count so the wrap of the 32-bit count
  // cannot spoil it.
  probe.Set("milliseconds", ReportValue::Number(static_cast<std::int64_t>(GetTickCount64() - start)));
  probe.Set("bytes", ReportValue::Number(static_cast<std::int64_t>(task.GetBodyLength())));
  deployment.Set("probe", std::move(probe));
  if (!answered) {
    // The query is cut off at the first '?'; with no '?', find returns npos and the whole page is
    // kept.
    findings.push_back({MallCause::kWebHostUnreachable,
                        "the start page " + U8(page.substr(0, page.find(L'?'))) + " did not answer within " +
                            std::to_string(options.probeTimeoutSeconds) + " s (transfer result " +
                            std::to_string(error) + ")"});
  }
  return deployment;
}

// --- the account, the campaign, other instances -----------------------------

ReportValue AccountSection() {
  ReportValue account = ReportValue::Object();
  const bool loggedIn = SuiteReportsLoggedIn();
  account.Set("logged_in", ReportValue::Flag(loggedIn));
  // The name is read through the suite's shared data only when the module
  // passes the check without its notice; never the token or a cookie.
  const std::wstring folder = GetSuiteFolder();
  // The name is read only from a logged-in suite whose data module passes the integrity check as
  // trusted; any other verdict leaves display_name null.
  const bool readable = !folder.empty() && JudgeSuiteFile(folder + L"\\Utils\\VelExpData.dll") == SuiteFileVerdict::kTrusted;
  if (loggedIn && readable) {
    // A missing "nike_name" becomes empty text, while a missing "user_name" stays absent.
    // ChooseDisplayName receives both.
    const std::u16string nickname = ToPageText(ReadAccountText("nike_name").value_or(L""));
    std::optional<std::u16string> userName;
    if (auto name = ReadAccountText("user_name")) userName = ToPageText(*name);
    account.Set("display_name", ReportValue::Text(Utf16ToUtf8(ChooseDisplayName(nickname, userName))));
  } else {
    account.Set("display_name", ReportValue::Null());
  }
  return account;
}

ReportValue IniTime(const wchar_t* section, const wchar_t* key) {
  const std::int64_t seconds = ReadIniTime(section, key);
  // A negative value from ReadIniTime means no usable time, and the report shows null.
  if (seconds < 0) return ReportValue::Null();
  ReportValue time = ReportValue::Object();
  time.Set("seconds", ReportValue::Number(seconds));
  const std::time_t value = static_cast<std::time_t>(seconds);
  char text[32] = {};
  // For example, 0 seconds gives "1970-01-01 00:00:00 UTC". If gmtime returns null, the text stays
  // empty but the seconds are still reported.
  if (const std::tm* utc = std::gmtime(&value)) std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S UTC", utc);
  time.Set("utc", ReportValue::Text(text));
  return time;
}

ReportValue CampaignSection() {
  ReportValue campaign = ReportValue::Object();
  const std::wstring shortcut = DesktopShortcutPath();
  campaign.Set("shortcut", shortcut.empty() ? ReportValue::Null() : WText(shortcut));
  const bool present = !shortcut.empty() && IsExistingFile(shortcut);
  campaign.Set("shortcut_present", ReportValue::Flag(present));
  ReportValue arguments = ReportValue::Null();
  ReportValue target = ReportValue::Null();
  if (present) {
    // Read only: the link is loaded, never saved.
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    // Each step runs only if the previous one succeeded. A failure anywhere leaves both the target
    // and the arguments null.
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.put_void())) &&
        SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ))) {
      wchar_t text[INFOTIPSIZE] = {};
      if (SUCCEEDED(link->GetArguments(text, INFOTIPSIZE))) arguments = WText(text);
      wchar_t path[MAX_PATH] = {};
      // SLGP_RAWPATH asks for the target as stored, without environment strings expanded.
      if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH))) target = WText(path);
    }
  }
  campaign.Set("shortcut_target", std::move(target));
  campaign.Set("shortcut_arguments", std::move(arguments));
  campaign.Set("records", WText(ProgramIniPath()));
  // Three times from the program's records: two from the "Link" section and one from the "Orvane"
  // section.
  campaign.Set("EndTime", IniTime(L"Link", L"EndTime"));
  campaign.Set("CreateTime", IniTime(L"Link", L"CreateTime"));
  campaign.Set("LastActiveTime", IniTime(L"Orvane", L"LastActiveTime"));
  return campaign;
}

ReportValue MachineIdSection() {
  ReportValue ids = ReportValue::Object();
  // Each program process keeps the ids in memory once fetched; nothing is
  // cached on disk, so the only question is whether the source answers.
  ids.Set("cache", ReportValue::Text("in each Orvane process's memory only"));
  const std::wstring path = CVelBaseExportFuncs().ModulePath(false);
  const SuiteFileVerdict verdict = path.empty() ? SuiteFileVerdict::kNoSuite : JudgeSuiteFile(path);
  ids.Set("source", path.empty() ? ReportValue::Null() : WText(path));
  // Counts as available only when the module passes the suite check as trusted; any other verdict,
  // or no path, gives false.
  ids.Set("source_available", ReportValue::Flag(verdict == SuiteFileVerdict::kTrusted));
  return ids;
}

ReportValue InstanceSection() {
  ReportValue instances = ReportValue::Object();
  // OpenMutexW only opens an existing mutex. This check therefore never creates the guard, so it
  // cannot make a later start of the program believe another instance is running.
  const KernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, kInstanceMutexName));
  instances.Set("guard_held", ReportValue::Flag(static_cast<bool>(mutex)));
  ReportValue ids = ReportValue::List();
  for (HWND window : FindOtherInstanceWindows()) {
    DWORD processId = 0;
    // If the window has closed in the meantime, processId keeps its initial 0, and 0 is listed.
    GetWindowThreadProcessId(window, &processId);
    ids.Add(ReportValue::Number(processId));
  }
  instances.Set("running_process_ids", std::move(ids));
  return instances;
}

}  // namespace

Diagnosis Diagnose(const std::wstring& programPath, const DiagnoseOptions& options) {
  Diagnosis diagnosis;
  // In the order the program meets them: start-up, the suite's crash
  // reporter, the runtime, then the page from the web host.
  ReportValue program = ProgramSection(programPath, diagnosis.findings);
  ReportValue suite = SuiteSection(diagnosis.findings);
  ReportValue runtime = RuntimeSection(diagnosis.findings);
  ReportValue deployment = DeploymentSection(programPath, options, diagnosis.findings);
  // The verdict is decided from the findings of the four sections above. The sections added after
  // this point contribute nothing to it.
  diagnosis.verdict = DecideMall(diagnosis.findings);

  ReportValue& report = diagnosis.report;
  report.Set("summary", ReportValue::Text(diagnosis.verdict.firstLine));
  report.Set("opens", ReportValue::Flag(diagnosis.verdict.opens));
  // The first finding is read only when the verdict says the mall does not open.
  report.Set("cause", ReportValue::Text(CauseName(diagnosis.verdict.opens ? MallCause::kNone
                                                                          : diagnosis.verdict.first->cause)));
  report.Set("exit_status", ReportValue::Number(diagnosis.verdict.exitStatus));
  ReportValue findings = ReportValue::List();
  // Findings are listed in the order the sections pushed them, which is the order the program
  // meets the causes.
  for (const Finding& finding : diagnosis.findings) {
    ReportValue entry = ReportValue::Object();
    entry.Set("cause", ReportValue::Text(CauseName(finding.cause)));
    entry.Set("text", ReportValue::Text(finding.text));
    findings.Add(std::move(entry));
  }
  report.Set("findings", std::move(findings));
  report.Set("program", std::move(program));
  report.Set("suite", std::move(suite));
  report.Set("runtime", std::move(runtime));
  report.Set("deployment", std::move(deployment));
  report.Set("account", AccountSection());
  report.Set("campaign", CampaignSection());
  report.Set("machine_ids", MachineIdSection());
  report.Set("other_instances", InstanceSection());
  return diagnosis;
}

}  // namespace orvane
