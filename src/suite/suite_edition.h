// Which edition of the suite is installed, decided from the files present.
#pragma once

#include <functional>
#include <string>

namespace orvane {

inline constexpr unsigned kEditionUnknown = 0xFFFF;

// suiteHas(name) tells whether the suite folder holds name (a relative
// path); readAntivirusHas(name) whether the sibling antivirus product's
// folder does. Answers the edition bit set.
unsigned DecideSuiteEdition(const std::function<bool(const std::wstring&)>& suiteHas,
                            const std::function<bool(const std::wstring&)>& antivirusHas);

}  // namespace orvane
