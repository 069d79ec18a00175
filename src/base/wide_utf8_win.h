// Forwards to base/utf_convert.h, which holds WideToUtf8 and Utf8ToWide; include that instead.
#pragma once

#include "base/utf_convert.h"
