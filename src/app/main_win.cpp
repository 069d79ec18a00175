/*
 * Windows entry point: passes the instance and command text to RunOrvane and returns its code.
 */
#include <windows.h>

#include "app/startup_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandText, int) {
  return orvane::RunOrvane(instance, commandText);
}
