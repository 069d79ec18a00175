// One blocking HTTP(S) GET whose body goes into memory or into a file,
// through the libcurl that the suite's network module hands out. A task is
// made where it is needed, set up, run once and destroyed; the caller looks
// at its status only.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/kernel_handle_win.h"
#include "campaign/body_buffer.h"
#include "campaign/curl_transfer.h"
#include "campaign/net_status.h"

namespace orvane {

class INetTaskListener {
 public:
  // status is a NetTaskStatus; percent 0 to 100.
  virtual void OnProgress(int taskId, int status, unsigned percent, unsigned bytesPerSecond) = 0;

 protected:
  ~INetTaskListener() = default;
};

class CNetTask {
 public:
  CNetTask();
  virtual ~CNetTask();
  CNetTask(const CNetTask&) = delete;
  CNetTask& operator=(const CNetTask&) = delete;

  // The URL and the save path are kept trimmed of surrounding white space.
  // An empty save path means the body is kept in memory.
  void SetUrl(std::wstring_view url);
  void SetSavePath(std::wstring_view path);
  void SetCookie(std::wstring_view cookie);
  // The whole transfer's time-out, 1 second to 1 hour (a transfer without
  // one could block its thread for ever).
  void SetTimeout(int seconds);
  void SetListener(INetTaskListener* listener, int taskId);

  // A multipart form, sent as a POST when use-form is set.
  void AddFormText(std::wstring_view name, std::wstring_view value);
  void AddFormFile(std::wstring_view name, std::wstring_view path);
  void SetUseForm(bool useForm);

  // Stops the transfer at its next progress report (any thread).
  void Abort();

  // Runs the transfer. Without a URL the status stays as it was. After it
  // the thread's last error is libcurl's result, or ERROR_FILE_NOT_FOUND
  // when the network module gave no transfer handle.
  void Run();

  int GetStatus() const { return status_; }
  // The body kept in memory, always zero-terminated.
  const char* GetBody() const { return body_.data(); }
  std::size_t GetBodyLength() const { return body_.size(); }

 private:
  struct WideFormEntry {
    FormEntryKind kind;
    std::wstring name;
    std::wstring value;
  };

  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* task);
  static int OnProgress(void* task, double downloadTotal, double downloadNow, double uploadTotal,
                        double uploadNow);

  // The transfer's result for the thread's last error.
  DWORD Transfer();
  TransferRequest MakeRequest();
  std::size_t WriteToFile(const char* data, std::size_t size);
  void FinishFile(bool succeeded);
  int Progress(double total, double now);
  void Notify(int status, unsigned percent, unsigned bytesPerSecond);

  std::vector<WideFormEntry> form_;
  int useForm_ = 0;
  std::wstring url_;
  std::wstring savePath_;
  std::wstring cookie_;
  KernelHandle event_;
  int timeoutSeconds_ = 10;
  DWORD startTick_ = 0;
  DWORD lastProgressTick_ = 0;
  INetTaskListener* listener_ = nullptr;
  int taskId_ = -1;
  int status_ = kNetTaskCreated;
  std::atomic<int> abort_{0};
  BodyBuffer body_;
  KernelHandle file_;
  bool fileCreated_ = false;
};

}  // namespace orvane
