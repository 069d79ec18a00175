/*
 * Keeps the instance and main-thread id recorded by Init, and a mutex-guarded map from thread id
 * to message filter that Term empties.
 */
#include "app/app_module_win.h"

namespace orvane {

void AppModule::Init(HINSTANCE instance) {
  instance_ = instance;
  mainThreadId_ = GetCurrentThreadId();
}

void AppModule::Term() {
  std::lock_guard guard(lock_);
  filters_.clear();
}

void AppModule::SetMessageFilter(DWORD threadId, MessageFilter* filter) {
  std::lock_guard guard(lock_);
  if (filter) {
    // Registering again for the same thread replaces its filter; passing null unregisters it.
    filters_[threadId] = filter;
  } else {
    filters_.erase(threadId);
  }
}

MessageFilter* AppModule::GetMessageFilter(DWORD threadId) const {
  std::lock_guard guard(lock_);
  auto found = filters_.find(threadId);
  return found == filters_.end() ? nullptr : found->second;
}

AppModule& TheAppModule() {
  static AppModule module;
  return module;
}

}  // namespace orvane
