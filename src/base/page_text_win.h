// Forwards to base/utf_convert.h, which holds ToPageText and FromPageText; include that instead.
#pragma once

#include "base/utf_convert.h"
