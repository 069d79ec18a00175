// A folder of the test's own under the prefix's temporary folder, removed
// with everything in it when the test ends.
#pragma once

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>

namespace orvane::test {

class ScratchFolder {
 public:
  explicit ScratchFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + name;
    Remove();
    SHCreateDirectoryExW(nullptr, path_.c_str(), nullptr);
  }
  ~ScratchFolder() { Remove(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }

  // Makes every folder on the way to relative's parent.
  std::wstring MakeParents(const std::wstring& relative) const {
    std::wstring folder = path_;
    std::size_t start = 0;
    for (std::size_t slash; (slash = relative.find(L'\\', start)) != std::wstring::npos;
         start = slash + 1) {
      folder += L"\\" + relative.substr(start, slash - start);
      CreateDirectoryW(folder.c_str(), nullptr);
    }
    return path_ + L"\\" + relative;
  }

 private:
  void Remove() {
    std::wstring from = path_ + L'\0';  // the list ends in two zeros
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
  }

  std::wstring path_;
};

}  // namespace orvane::test
