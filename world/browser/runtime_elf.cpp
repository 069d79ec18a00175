// The runtime's start-up library: loaded before chrome.dll, nothing called.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
