// The main process's side of the engine: it starts the engine-owning child
// (this same executable with the engine-host switch), keeps its lifeline,
// and learns where the engine's DevTools endpoint listens.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/kernel_handle_win.h"

namespace orvane::velbrow {

struct EngineEndpoint {
  std::uint16_t port = 0;
  std::string browserPath;  // "/devtools/browser/<id>"
  std::string guardPid;     // the engine guard's host process id, for diagnosis
};

class EngineHost {
 public:
  EngineHost() = default;
  ~EngineHost() { Stop(); }
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  // Starts the child and waits for its report. cancel (an event) cuts the
  // wait short. On failure why says what went wrong.
  bool Start(HANDLE cancel, EngineEndpoint& endpoint, std::string& why);

  // Lets go of the lifeline and waits (bounded) for the child, which ends
  // the engine before it ends.
  void Stop();

 private:
  KernelHandle process_;
  KernelHandle lifeline_;
};

}  // namespace orvane::velbrow
