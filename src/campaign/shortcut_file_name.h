// The desktop file a page's shortcut is written to, from the name it gives.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The name with ".lnk" added unless it ends so already (any case), so that
// a page naming "Report.docx" writes "Report.docx.lnk" and never the user's
// document. Empty, and so no file, when the name is not one plain file name
// (base/plain_file_name.h: that refuses the trailing dots and blanks Windows
// would drop) or is a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or
// without an extension, any case).
std::wstring ShortcutFileName(std::wstring_view name);

}  // namespace orvane
