/*
 * Runs one libcurl transfer through the module's pointers. PerformTransfer makes an easy handle
 * and a header list holding the user agent line. Transfer sets each option from TransferOptions in
 * order, adds the form when asked and performs. PerformTransfer then frees the handle, the list
 * and the form whatever the result.
 */
#include "campaign/curl_transfer.h"

namespace orvane {
namespace {

template <typename Function>
void (*AsCode(Function function))() {
  // libcurl reads a function option back as its own callback type.
  return reinterpret_cast<void (*)()>(function);
}

// Each helper fills only the member its kind reads and leaves the others zero.
OptionSetting Number(int option, long number) { return {option, number, nullptr, nullptr}; }
OptionSetting Object(int option, const void* object) { return {option, 0, object, nullptr}; }
OptionSetting Code(int option, void (*function)()) { return {option, 0, nullptr, function}; }

int SetOption(const curl::Functions& curl, void* easy, const OptionSetting& setting) {
  if (!curl.easySetopt) return curl::kFailedInit;
  // curl_easy_setopt is variadic and reads its argument by the option's kind, so the wrong member
  // would arrive with the wrong type. kTimeoutMs (155) is below 10000, so the long is passed.
  switch (curl::KindOf(setting.option)) {
    case curl::OptionKind::kLong:
      return curl.easySetopt(easy, setting.option, setting.number);
    case curl::OptionKind::kObject:
      return curl.easySetopt(easy, setting.option, setting.object);
    case curl::OptionKind::kFunction:
      return curl.easySetopt(easy, setting.option, setting.function);
  }
  return curl::kFailedInit;
}

// Adds every entry to the form; false at the first that libcurl refuses.
bool BuildForm(const curl::Functions& curl, const std::vector<FormEntry>& entries, void*& first,
               void*& last) {
  if (!curl.formAdd) return false;
  for (const FormEntry& entry : entries) {
    // kFormFile makes libcurl read and upload the file at the path, while kFormCopyContents sends
    // the value text itself.
    const int valueTag = entry.kind == FormEntryKind::kFile ? curl::kFormFile : curl::kFormCopyContents;
    const int added = curl.formAdd(&first, &last, curl::kFormCopyName, entry.name.c_str(), valueTag,
                                   entry.value.c_str(), curl::kFormEnd);
    // curl_formadd returns 0 on success; any other code stops the loop.
    if (added != 0) return false;
  }
  return true;
}

// Sets the options, the form and runs the transfer on a made handle.
int Transfer(const curl::Functions& curl, void* easy, const TransferRequest& request,
             void* headers, void*& formFirst) {
  for (const OptionSetting& setting : TransferOptions(request, headers)) {
    const int result = SetOption(curl, easy, setting);
    if (result != curl::kOk) return result;
  }
  if (request.useForm) {
    void* formLast = nullptr;
    // formFirst is held by reference, so PerformTransfer frees a partly built form even when a
    // later part was refused.
    if (!BuildForm(curl, request.form, formFirst, formLast)) return curl::kFailedInit;
    const int result = SetOption(curl, easy, Object(curl::kHttpPost, formFirst));
    if (result != curl::kOk) return result;
  }
  return curl.easyPerform ? curl.easyPerform(easy) : curl::kFailedInit;
}

}  // namespace

std::vector<OptionSetting> TransferOptions(const TransferRequest& request, void* headers) {
  return {
      Object(curl::kHttpHeader, headers),
      Number(curl::kNoProgress, 0),
      Code(curl::kProgressFunction, AsCode(request.progress)),
      Object(curl::kProgressData, request.task),
      Object(curl::kWriteData, request.task),
      Code(curl::kWriteFunction, AsCode(request.write)),
      Object(curl::kCookie, request.cookie.c_str()),
      Object(curl::kUrl, request.url.c_str()),
      Number(curl::kConnectTimeoutMs, kNetConnectTimeoutMs),
      Number(curl::kTimeoutMs, request.timeoutMs),
      // The campaign authenticates its document by the sealed key, not by
      // the transport, and the icon is checked as an image before use.
      Number(curl::kSslVerifyPeer, 0),
      Number(curl::kSslVerifyHost, 0),
      Number(curl::kFollowLocation, 1),
  };
}

int PerformTransfer(const curl::Functions& curl, const TransferRequest& request) {
  void* easy = curl.easyInit ? curl.easyInit() : nullptr;
  if (!easy) return kNoEasyHandle;
  // A null list, from a missing slistAppend or a failed append, is still set as kHttpHeader, which
  // then adds no header of its own.
  void* headers = curl.slistAppend ? curl.slistAppend(nullptr, kNetUserAgentLine) : nullptr;
  void* formFirst = nullptr;
  const int result = Transfer(curl, easy, request, headers, formFirst);
  // Clean-up runs after the transfer on every path, handle first. Each free is skipped when its
  // function was not given.
  if (curl.easyCleanup) curl.easyCleanup(easy);
  if (headers && curl.slistFreeAll) curl.slistFreeAll(headers);
  if (formFirst && curl.formFree) curl.formFree(formFirst);
  return result;
}

}  // namespace orvane
