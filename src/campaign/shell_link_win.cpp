#include "campaign/shell_link_win.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include "base/com_apartment_win.h"
#include "base/com_ptr_win.h"
#include "campaign/icon_file_win.h"

namespace orvane {
namespace {

// The target's folder: the target (at most 1022 characters) without its file name.
std::wstring FolderOf(const std::wstring& target) {
  wchar_t folder[1024] = {};
  lstrcpynW(folder, target.c_str(), 1023);
  PathRemoveFileSpecW(folder);
  return folder;
}

}  // namespace

bool SaveShellLink(const ShellLinkSpec& spec, const std::wstring& linkPath) {
  const ComApartment com;
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()))) {
    return false;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.put_void()))) return false;
  if (FAILED(link->SetPath(spec.target.c_str()))) return false;
  if (spec.arguments && FAILED(link->SetArguments(spec.arguments->c_str()))) return false;
  if (spec.description && FAILED(link->SetDescription(spec.description->c_str()))) return false;
  if (FAILED(link->SetShowCmd(SW_SHOW))) return false;
  if (spec.setIconLocation) {
    // Best effort: without a usable icon file the target's own icon serves.
    const bool ownIcon = !spec.iconPath.empty() && IsIconFile(spec.iconPath);
    link->SetIconLocation(ownIcon ? spec.iconPath.c_str() : spec.target.c_str(), 0);
  }
  if (FAILED(link->SetWorkingDirectory(FolderOf(spec.target).c_str()))) return false;
  return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

void NotifyShellOfLinkChange(const std::wstring& linkPath) {
  SHChangeNotify(SHCNE_ATTRIBUTES, SHCNF_PATHW | SHCNF_FLUSH | SHCNF_FLUSHNOWAIT, linkPath.c_str(), nullptr);
}

}  // namespace orvane
