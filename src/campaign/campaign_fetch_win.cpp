#include "campaign/campaign_fetch_win.h"

#include <windows.h>

#include <string>

#include "base/ansi_text_win.h"
#include "base/launch_options.h"
#include "base/utf_convert.h"
#include "campaign/net_task_win.h"
#include "crypto/bridge_key.h"
#include "crypto/service_exchange.h"
#include "deployment.h"
#include "suite/vel_vip_helper_win.h"

namespace orvane {
namespace {

constexpr int kCampaignTimeoutSeconds = 10;

// The sealed texts reach the opening as the program's ANSI text, as every
// text the exchange opens does; they are Base64, so nothing is lost.
std::string OpenSealedCampaign(const SealedCampaign& sealed) {
  return DecryptFromService(BridgeKey(), Utf8ToAnsi(sealed.skey), Utf8ToAnsi(sealed.data));
}

}  // namespace

std::optional<DsktLinkConfig> FetchDsktLinkConfig() {
  const std::string url = std::string("https://") + deployment::kCdnHost +
                          CampaignRequestPath(GetTickCount(), TheLaunchOptions().updateLinkValue());
  CNetTask task;
  task.SetUrl(Utf8ToWide(url));
  task.SetTimeout(kCampaignTimeoutSeconds);
  task.Run();
  if (task.GetStatus() != kNetTaskSucceeded) return std::nullopt;
  return ReadCampaignDocument(std::string_view(task.GetBody(), task.GetBodyLength()), &OpenSealedCampaign);
}

bool DownloadCampaignIcon(const std::wstring& url, const std::wstring& path) {
  CNetTask task;
  task.SetUrl(url);
  task.SetSavePath(path);
  task.SetTimeout(kCampaignTimeoutSeconds);
  task.Run();
  return task.GetStatus() == kNetTaskSucceeded;
}

bool IsAccountLoggedIn() { return SuiteReportsLoggedIn(); }

}  // namespace orvane
