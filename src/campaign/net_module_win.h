// The suite's network module, loaded once per process by the first network
// task and kept until the process ends. A load that fails is not tried again.
#pragma once

#include <windows.h>

#include <mutex>

#include "base/loaded_module_win.h"
#include "campaign/curl_functions.h"

namespace orvane {

class NetModule {
 public:
  NetModule() = default;
  ~NetModule();
  NetModule(const NetModule&) = delete;
  NetModule& operator=(const NetModule&) = delete;

  // libcurl's functions from the module, loading it on the first call.
  // Without the module every member is null.
  curl::Functions Ensure();

 private:
  enum class State { kNotTried, kLoaded, kFailed };

  bool Load();

  std::mutex lock_;
  State state_ = State::kNotTried;
  LoadedModule module_;
  curl::FunctionTable table_{};
  curl::Functions functions_;
};

// The process's one record.
NetModule& TheNetModule();

}  // namespace orvane
