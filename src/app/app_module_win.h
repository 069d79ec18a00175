// The application module: the program's instance and its main thread, and
// the message loop each UI thread runs, for the window code.
#pragma once

#include <windows.h>

#include <map>
#include <mutex>

namespace orvane {

// Offered each message before it is dispatched; true when it was consumed.
class MessageFilter {
 public:
  virtual bool PreTranslateMessage(MSG* message) = 0;

 protected:
  ~MessageFilter() = default;
};

class AppModule {
 public:
  AppModule() = default;
  AppModule(const AppModule&) = delete;
  AppModule& operator=(const AppModule&) = delete;

  void Init(HINSTANCE instance);
  void Term();

  HINSTANCE instance() const { return instance_; }
  DWORD mainThreadId() const { return mainThreadId_; }

  // The filter registered for a thread, or null.
  void SetMessageFilter(DWORD threadId, MessageFilter* filter);
  MessageFilter* GetMessageFilter(DWORD threadId) const;

 private:
  HINSTANCE instance_ = nullptr;
  DWORD mainThreadId_ = 0;
  mutable std::mutex lock_;
  std::map<DWORD, MessageFilter*> filters_;
};

AppModule& TheAppModule();

}  // namespace orvane
