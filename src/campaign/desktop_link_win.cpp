/*
 * Restyles the desktop shortcut for a campaign and later restores it, keeping its state in ini
 * records. RunCampaign fetches the campaign and gathers login, last activity and creation time.
 * Only on a kRestyle verdict does it call ApplyDsktLink and then record the end time.
 * CheckLinkExpiry rewrites the shortcut with default text and arguments once that time has passed,
 * then deletes the record.
 */
#include "campaign/desktop_link_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <cwchar>
#include <mutex>
#include <optional>

#include "base/find_handle_win.h"
#include "base/module_path_win.h"
#include "campaign/campaign_decision.h"
#include "campaign/campaign_fetch_win.h"
#include "campaign/icon_file_win.h"
#include "campaign/program_records_win.h"
#include "campaign/shell_link_win.h"

namespace orvane {
namespace {

constexpr wchar_t kDefaultArguments[] = L"/ExtParam=&from=link";
constexpr wchar_t kDefaultDescription[] = L"开启Orvane、福利限时兑换";

bool ShortcutExists(const std::wstring& path) { return !path.empty() && PathFileExistsW(path.c_str()); }

std::wstring NewIconPath() {
  const std::wstring folder = ApplicationFolder();
  if (folder.empty()) return {};
  wchar_t name[32] = {};
  // The tick count gives each download its own name, e.g. "DsktLink123456.ico", matching the
  // pattern DeleteDsktLinkIcons removes.
  std::swprintf(name, 32, L"DsktLink%lu.ico", static_cast<unsigned long>(GetTickCount()));
  return folder + name;
}

}  // namespace

CDsktLinkHelper& CDsktLinkHelper::Instance() {
  // Made once, on first use, and kept to the end of the process.
  static CDsktLinkHelper* const helper = new CDsktLinkHelper();
  return *helper;
}

void CDsktLinkHelper::CheckLinkExpiry() {
  const std::wstring shortcut = DesktopShortcutPath();
  if (!ShortcutExists(shortcut)) return;
  const std::int64_t endTime = ReadIniTime(L"Link", L"EndTime");
  if (!IsCampaignOver(endTime, NowSeconds())) return;
  // A failed write keeps "EndTime": the next start tries again.
  if (!WriteShortcut(kDefaultDescription, ProcessImageFileName(), kDefaultArguments, shortcut, L"")) return;
  NotifyShellOfLinkChange(shortcut);
  DeleteIniValue(L"Link", L"EndTime");
}

bool CDsktLinkHelper::RunCampaign() {
  const std::optional<DsktLinkConfig> config = FetchDsktLinkConfig();
  if (!config) return false;
  CampaignRecords records;
  // The suite is asked only when the campaign needs a login; otherwise loggedIn stays false and
  // DecideCampaign does not read it.
  records.loggedIn = config->is_login && IsAccountLoggedIn();
  records.lastActiveTime = ReadIniTime(L"Orvane", L"LastActiveTime");
  records.createTime = ReadIniTime(L"Link", L"CreateTime");
  if (DecideCampaign(*config, NowSeconds(), records) != CampaignVerdict::kRestyle) return false;
  if (!ApplyDsktLink(*config)) return false;
  // EndTime is written only after the shortcut was restyled; CheckLinkExpiry later reads it.
  WriteIniTime(L"Link", L"EndTime", config->etime);
  return true;
}

bool CDsktLinkHelper::ApplyDsktLink(const DsktLinkConfig& config) {
  const std::wstring shortcut = DesktopShortcutPath();
  if (shortcut.empty()) return false;
  const bool existed = ShortcutExists(shortcut);
  // A missing shortcut is made only when the campaign sets is_create.
  if (!existed && !config.is_create) return false;
  // Earlier icons are deleted before the new one is fetched, even when that fetch then fails.
  DeleteDsktLinkIcons();
  const std::wstring icon = NewIconPath();
  if (icon.empty() || !DownloadCampaignIcon(config.icon, icon)) return false;
  // A page served where the icon should be leaves the shortcut as it was.
  if (!IsIconFile(icon)) return false;
  const bool written = WriteShortcut(config.title, ProcessImageFileName(), config.to_url, shortcut, icon);
  if (written) {
    NotifyShellOfLinkChange(shortcut);
    // CreateTime is set only for a shortcut this campaign made, so the new_link test in
    // DecideCampaign measures that shortcut's age.
    if (!existed) {
      WriteIniTime(L"Link", L"CreateTime", NowSeconds());
      RecordProgramPath();
    }
  }
  return written;
}

void CDsktLinkHelper::DeleteDsktLinkIcons() {
  const std::wstring folder = ApplicationFolder();
  if (folder.empty()) return;
  WIN32_FIND_DATAW found{};
  const FindHandle search(FindFirstFileW((folder + L"DsktLink*.ico").c_str(), &found));
  if (!search) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    DeleteFileW((folder + found.cFileName).c_str());
  } while (FindNextFileW(search.get(), &found));
}

bool CDsktLinkHelper::WriteShortcut(const std::wstring& description, const std::wstring& target,
                                    const std::wstring& arguments, const std::wstring& shortcutPath,
                                    const std::wstring& iconPath) {
  if (target.empty() || shortcutPath.empty()) return false;
  ShellLinkSpec spec;
  spec.target = target;
  // Empty arguments leave spec.arguments at its default instead of setting an empty text.
  if (!arguments.empty()) spec.arguments = arguments;
  spec.description = description;
  // The icon location is set on every write, with an empty path when CheckLinkExpiry restores the
  // default shortcut.
  spec.setIconLocation = true;
  spec.iconPath = iconPath;
  return SaveShellLink(spec, shortcutPath);
}

void CheckLinkExpiry() { CDsktLinkHelper::Instance().CheckLinkExpiry(); }
bool RunCampaign() { return CDsktLinkHelper::Instance().RunCampaign(); }

}  // namespace orvane
