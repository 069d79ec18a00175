// Facts about the machine and the program that several commands answer.
#pragma once

#include <string>

namespace orvane {

// "width,height" of the screen in 96-DPI units.
std::u16string ScreenSizeText();

// The running program's file version.
std::u16string AppVersionText();

}  // namespace orvane
