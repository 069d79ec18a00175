/*
 * Loads the suite's shared-data object once per process, falling back to CDefShareData, and turns
 * property reads into keyed calls on whichever object was chosen.
 */
#include "suite/account_share_data_win.h"

#include <mutex>

#include "base/loaded_module_win.h"
#include "base/utf_convert.h"
#include "suite/suite_folder_win.h"
#include "suite/trusted_library_win.h"

namespace orvane {
namespace {

idkit::IShareData* LoadSuiteShareData() {
  const std::wstring folder = GetSuiteFolder();
  if (folder.empty()) return nullptr;
  LoadedModule module(LoadTrustedLibrary((folder + L"\\Utils\\VelExpData.dll").c_str(), kAccountAndNetworkModuleSearch));
  const auto create = ExportOf<idkit::CreateShareData>(module.get(), idkit::kCreateShareData);
  if (!create) return nullptr;
  idkit::IShareData* data = create(0, 0);
  // Every failure returns before release, so the library is left to its holder.
  if (!data || !data->Initialise(suite::kAccountAppId, 0)) return nullptr;
  // Stays loaded for the rest of the process, as the data object lives in it.
  module.release();
  return data;
}

std::wstring KeyOf(std::string_view property) {
  // For "vid" the key is "safe.vid".
  std::wstring key = suite::kAccountAppId;
  key += L'.';
  key += AsciiToWide(property);
  return key;
}

}  // namespace

idkit::IShareData& AccountShareData() {
  static std::once_flag once;
  static idkit::IShareData* data = nullptr;
  static idkit::CDefShareData fallback;
  // call_once lets only one of several concurrent first calls do the load; a failed load is not
  // retried, and the fallback answers from then on.
  std::call_once(once, [] { data = LoadSuiteShareData(); });
  return data ? *data : fallback;
}

std::optional<std::wstring> ReadAccountText(std::string_view property) {
  // One more than the suite's limit, so the text always ends in a zero.
  wchar_t buffer[idkit::kShareDataTextCapacity + 1] = {};
  // Every read here passes flags 1; a zero result gives nothing.
  if (!AccountShareData().ReadText(KeyOf(property).c_str(), buffer, idkit::kShareDataTextCapacity, 1)) {
    return std::nullopt;
  }
  return std::wstring(buffer);
}

std::optional<int> ReadAccountInt(std::string_view property) {
  int value = 0;
  if (!AccountShareData().ReadInt(KeyOf(property).c_str(), &value, 1)) return std::nullopt;
  return value;
}

}  // namespace orvane
