/*
 * Loads the suite's tray-login module and reads its state texts. Both state exports must exist,
 * and so must the matching free export; each text is copied into a wide string and then handed
 * back to the module.
 */
#include "suite/mini_env_state_win.h"

#include <windows.h>

#include <cstring>

#include "base/loaded_module_win.h"
#include "base/ansi_text_win.h"
#include "suite/suite_exports_win.h"
#include "suite/suite_folder_win.h"
#include "suite/trusted_library_win.h"

namespace orvane {
namespace {

constexpr wchar_t kModuleName[] = L"\\guardmon\\VelTrayLogin.tpi";

struct StateExports {
  suite::MiniEnvStateText state = nullptr;
  suite::MiniEnvStateText encrypted = nullptr;
  suite::MiniEnvFreeBuffer free = nullptr;
};

// One text from the module, given back once read; false for none.
bool TakeText(suite::MiniEnvStateText get, suite::MiniEnvFreeBuffer free, std::wstring& text) {
  char* buffer = get();
  if (!buffer) return false;
  // strnlen looks at most one byte past the limit. A text of exactly kMaxMiniEnvStateBytes counts
  // as bounded, while a longer one, or one with no zero in reach, reads as too long.
  const std::size_t length = strnlen(buffer, kMaxMiniEnvStateBytes + 1);
  const bool bounded = length <= kMaxMiniEnvStateBytes;
  if (bounded) text = FromAnsi(std::string_view(buffer, length));
  // The buffer goes back to the module even when it was too long to keep, because the module owns
  // it until FreeMiniEnvBuf is called.
  free(buffer);
  return bounded;
}

}  // namespace

bool QueryMiniEnvState(std::wstring& state, std::wstring& cipheredState) {
  state.clear();
  cipheredState.clear();
  const std::wstring folder = GetSuiteFolder();
  if (folder.empty()) return false;
  const std::wstring path = folder + kModuleName;
  // Kept loaded: the module hands out buffers it may still track.
  const HMODULE module = LoadTrustedLibrary(path.c_str());
  if (!module) return false;
  StateExports exports;
  exports.state = ExportOf<suite::MiniEnvStateText>(module, suite::kGetMiniEnvState);
  exports.encrypted = ExportOf<suite::MiniEnvStateText>(module, suite::kGetMiniEnvStateEncrypted);
  exports.free = ExportOf<suite::MiniEnvFreeBuffer>(module, suite::kFreeMiniEnvBuf);
  // All three exports are required before any is called, so a text is never taken without a way to
  // give it back.
  if (!exports.state || !exports.encrypted || !exports.free) return false;
  // The ciphered form is asked for only after the state was read; if the state fails, && skips the
  // second call.
  return TakeText(exports.state, exports.free, state) &&
         TakeText(exports.encrypted, exports.free, cipheredState);
}

}  // namespace orvane
