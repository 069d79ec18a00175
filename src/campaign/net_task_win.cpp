/*
 * Runs one transfer on the calling thread. The setters keep wide strings, and MakeRequest turns
 * them into a UTF-8 TransferRequest. PerformTransfer calls back into OnWrite for body data and
 * OnProgress for progress. OnWrite sends data into the memory buffer, or into the save file, which
 * is created on the first chunk and deleted afterwards if the transfer failed. abort_ is atomic
 * because Abort may come from another thread; every progress callback returns it, and a nonzero
 * value makes libcurl stop.
 */
#include "campaign/net_task_win.h"

#include <algorithm>
#include <limits>

#include "base/utf_convert.h"
#include "base/wide_text.h"
#include "campaign/net_module_win.h"
#include "campaign/transfer_progress.h"

namespace orvane {
namespace {

constexpr int kShortestTimeoutSeconds = 1;
constexpr int kLongestTimeoutSeconds = 3600;

}  // namespace

CNetTask::CNetTask() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CNetTask::~CNetTask() = default;

void CNetTask::SetUrl(std::wstring_view url) { url_ = TrimWhiteSpace(url); }

void CNetTask::SetSavePath(std::wstring_view path) { savePath_ = TrimWhiteSpace(path); }

void CNetTask::SetCookie(std::wstring_view cookie) { cookie_ = cookie; }

void CNetTask::SetTimeout(int seconds) {
  // For example, 0 becomes 1 and 7200 becomes 3600.
  timeoutSeconds_ = std::clamp(seconds, kShortestTimeoutSeconds, kLongestTimeoutSeconds);
}

void CNetTask::SetListener(INetTaskListener* listener, int taskId) {
  listener_ = listener;
  taskId_ = taskId;
}

void CNetTask::AddFormText(std::wstring_view name, std::wstring_view value) {
  form_.push_back({FormEntryKind::kText, std::wstring(name), std::wstring(value)});
}

void CNetTask::AddFormFile(std::wstring_view name, std::wstring_view path) {
  form_.push_back({FormEntryKind::kFile, std::wstring(name), std::wstring(path)});
}

void CNetTask::SetUseForm(bool useForm) { useForm_ = useForm ? 1 : 0; }

void CNetTask::Abort() { abort_ = 1; }

void CNetTask::Run() {
  if (url_.empty()) {
    // A fresh task reports kNetTaskCreated here with zero percent and speed, and the thread's last
    // error is left untouched.
    Notify(status_, 0, 0);
    return;
  }
  status_ = kNetTaskRunning;
  // Both ticks start equal, so the first progress report waits a full interval.
  startTick_ = GetTickCount();
  lastProgressTick_ = startTick_;
  const DWORD result = Transfer();
  const bool succeeded = result == 0;
  status_ = succeeded ? kNetTaskSucceeded : kNetTaskFailed;
  Notify(status_, succeeded ? 100 : 0, 0);
  // Last, so that a listener cannot overwrite what the caller may read.
  SetLastError(result);
}

DWORD CNetTask::Transfer() {
  const curl::Functions functions = TheNetModule().Ensure();
  const int result = PerformTransfer(functions, MakeRequest());
  // Runs for every result: the file is closed, and it is deleted unless libcurl returned kOk.
  FinishFile(result == curl::kOk);
  // Only kNoEasyHandle is mapped; every other value is libcurl's own result code.
  if (result == kNoEasyHandle) return ERROR_FILE_NOT_FOUND;
  return static_cast<DWORD>(result);
}

TransferRequest CNetTask::MakeRequest() {
  TransferRequest request;
  request.url = WideToUtf8(url_);
  request.cookie = WideToUtf8(cookie_);
  // At most 3600 seconds, so at most 3,600,000 ms, which fits a long.
  request.timeoutMs = static_cast<long>(timeoutSeconds_) * 1000;
  // The static callbacks cast this pointer back to the task; Run blocks until the transfer ends,
  // so the task outlives it.
  request.task = this;
  request.write = &CNetTask::OnWrite;
  request.progress = &CNetTask::OnProgress;
  request.useForm = useForm_ != 0;
  for (const WideFormEntry& entry : form_) {
    request.form.push_back({entry.kind, WideToUtf8(entry.name), WideToUtf8(entry.value)});
  }
  return request;
}

std::size_t CNetTask::OnWrite(char* data, std::size_t size, std::size_t count, void* task) {
  auto* self = static_cast<CNetTask*>(task);
  if (self->savePath_.empty()) return self->body_.WriteChunk(data, size, count);
  // Returning 0, fewer bytes than offered, makes libcurl end the transfer with a write error.
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return 0;
  return self->WriteToFile(data, size * count);
}

std::size_t CNetTask::WriteToFile(const char* data, std::size_t size) {
  if (!file_) {
    if (fileCreated_) return 0;  // created once, then lost: never start afresh mid-body
    file_.reset(CreateFileW(savePath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) return 0;
    fileCreated_ = true;
  }
  // WriteFile takes a DWORD length, so a larger chunk is refused rather than cut short.
  if (size > std::numeric_limits<DWORD>::max()) return 0;
  DWORD written = 0;
  // A short write is a failed write: the download must not end as a
  // success with bytes missing.
  if (!WriteFile(file_.get(), data, static_cast<DWORD>(size), &written, nullptr) || written != size) {
    return 0;
  }
  return size;
}

void CNetTask::FinishFile(bool succeeded) {
  if (file_) {
    FlushFileBuffers(file_.get());
    file_.reset();
  }
  // A half-written file must not be taken for a download.
  if (fileCreated_ && !succeeded) DeleteFileW(savePath_.c_str());
}

int CNetTask::OnProgress(void* task, double downloadTotal, double downloadNow, double, double) {
  return static_cast<CNetTask*>(task)->Progress(downloadTotal, downloadNow);
}

int CNetTask::Progress(double total, double now) {
  const DWORD tick = GetTickCount();
  // Between reports the abort flag is still returned, so an abort takes effect at the very next
  // callback.
  if (!ProgressReportDue(tick, lastProgressTick_)) return abort_;
  status_ = kNetTaskRunning;
  // The elapsed time is an unsigned DWORD difference, so it stays right across the tick counter's
  // wrap.
  Notify(status_, ProgressPercent(total, now), BytesPerSecond(now, tick - startTick_));
  lastProgressTick_ = tick;
  return abort_;
}

void CNetTask::Notify(int status, unsigned percent, unsigned bytesPerSecond) {
  if (listener_) listener_->OnProgress(taskId_, status, percent, bytesPerSecond);
}

}  // namespace orvane
