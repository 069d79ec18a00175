// One blocking GET (or multipart POST) through libcurl's functions as the
// network module hands them out: the request's options in their fixed
// order, the header line, the form, and the clean-up. What the bytes become
// is the caller's, through the write and progress callbacks.
#pragma once

#include <string>
#include <vector>

#include "campaign/curl_functions.h"

namespace orvane {

inline constexpr char kNetUserAgentLine[] =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0; ZoriDovu)";
inline constexpr long kNetConnectTimeoutMs = 10000;

enum class FormEntryKind : int { kText = 1, kFile = 2 };

// One part of a multipart form: a text value, or a file to upload by path.
// Names, values and paths are UTF-8.
struct FormEntry {
  FormEntryKind kind;
  std::string name;
  std::string value;
};

struct TransferRequest {
  std::string url;     // UTF-8
  std::string cookie;  // UTF-8, sent even when empty
  long timeoutMs = 10000;
  void* task = nullptr;  // handed back to both callbacks
  curl::WriteCallback write = nullptr;
  curl::ProgressCallback progress = nullptr;
  bool useForm = false;
  std::vector<FormEntry> form;
};

// One option as it is passed to curl_easy_setopt: the member that matches
// the option's kind is the value.
struct OptionSetting {
  int option;
  long number = 0;
  const void* object = nullptr;
  void (*function)() = nullptr;
};

// The options of a request, in the order they are set; headers is the
// header list made of kNetUserAgentLine.
std::vector<OptionSetting> TransferOptions(const TransferRequest& request, void* headers);

// Result of PerformTransfer when no easy handle could be made.
inline constexpr int kNoEasyHandle = -1;

// Runs the request; libcurl's result (0 is success), curl::kFailedInit for
// a missing function or an option or form part that could not be set, or
// kNoEasyHandle.
int PerformTransfer(const curl::Functions& curl, const TransferRequest& request);

}  // namespace orvane
