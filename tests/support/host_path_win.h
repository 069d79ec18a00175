// Paths of the build machine as programs in the Wine prefix see them.
#pragma once

#include <cstdlib>
#include <string>

namespace orvane::test {

// "/work/x/Orvane.exe" -> "Z:\work\x\Orvane.exe": Wine maps the host's root to Z:.
inline std::wstring HostPathToWindows(const std::string& hostPath) {
  std::wstring path = L"Z:";
  for (char c : hostPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return path;
}

// A host path the build hands over in an environment variable, as a Windows path.
inline std::wstring HostPathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? HostPathToWindows(value) : std::wstring();
}

}  // namespace orvane::test
