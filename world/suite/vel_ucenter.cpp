// The suite's user-centre module: only its version matters to the program
// (the account panel needs it new enough).
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI UCenterVersion() { return 13; }
