// The suite's shared data for the application id "safe" ("Utils\VelExpData.dll"),
// loaded once per process; without it every read fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "suite/account_modules_win.h"

namespace orvane {

// The process's shared data: the suite's, or a default one that fails every read.
idkit::IShareData& AccountShareData();

// A property of the account ("user_name", "vid"...): nothing when the read fails.
std::optional<std::wstring> ReadAccountText(std::string_view property);
std::optional<int> ReadAccountInt(std::string_view property);

}  // namespace orvane
