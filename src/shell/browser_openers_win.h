// Opening links outside the embedded runtime, in a real browser: the maker's
// own browsers first, each by its URL class, then the system's handler for
// "http", and last the shell's own "open" of the URL. Only "http:" and
// "https:" links are opened (see link_text.h); the openers answer false for
// anything else.
#pragma once

#include <string>

namespace orvane {

// The browser registered for association ("open" verb), started with the URL
// in place of "%1" when it is a program signed by the maker.
bool OpenWithAssociation(const wchar_t* association, const std::wstring& url);

// The system's "http" handler started as the desktop user; failing that, the
// shell's "open" of the URL.
bool OpenWithDefaultBrowser(const std::wstring& url);

// The whole chain: "VelbrowURL", "VelswiftURL", "VelswiftXURL", then the
// default browser; the first opener that succeeds ends it.
bool OpenUrl(const std::wstring& url);

}  // namespace orvane
