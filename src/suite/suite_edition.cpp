/*
 * Works out the edition bit set from which marker files the two probes report, testing for the
 * patch-fix install first and the hpsmod install second; with neither, the answer is 0.
 */
#include "suite/suite_edition.h"

namespace orvane {

unsigned DecideSuiteEdition(const std::function<bool(const std::wstring&)>& suiteHas,
                            const std::function<bool(const std::wstring&)>& antivirusHas) {
  if (suiteHas(L"Velpatchfix.exe")) {
    unsigned edition = suiteHas(L"guardmon\\pdvmod.dll") ? 0x80u : 0u;
    const bool freeService = suiteHas(L"guardmon\\FreeSvc.tpi") && suiteHas(L"guardmon\\svcmod.dll");
    // For example, pdvmod.dll with both free-service files gives 0x80 + 0x20 = 0xA0; pdvmod.dll
    // alone gives 0x80 + 0x01 = 0x81.
    return edition + (freeService ? 0x20u : 0x01u);
  }
  if (suiteHas(L"hpsmod.dll")) {
    if (!suiteHas(L"guardmon\\VelThorn.tpi")) return 0x10u;
    // Only this branch looks at the antivirus folder.
    return antivirusHas(L"VelSkinMgr.exe") ? 10u : 6u;
  }
  return 0u;
}

}  // namespace orvane
