// The account as the page sees it now, read from the process's account record.
#pragma once

#include "bridge/account_state.h"

namespace orvane {

PageAccountState CurrentAccountState();

}  // namespace orvane
