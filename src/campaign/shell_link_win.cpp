/*
 * Writes .lnk files through the shell's ShellLink COM object. SaveShellLink sets the target,
 * optional arguments and description, the show command, an optional icon and the working folder.
 * It then saves through IPersistFile, stopping at the first failed step.
 * SaveShellLinkSparingOtherFiles first asks MayWriteLinkAt, which allows only a missing file or
 * one starting with a shell link header. NotifyShellOfLinkChange then asks the shell to redraw
 * that path.
 */
#include "campaign/shell_link_win.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include <string_view>

#include "base/com_apartment_win.h"
#include "base/com_ptr_win.h"
#include "base/kernel_handle_win.h"
#include "campaign/icon_file_win.h"
#include "campaign/shell_link_header.h"

namespace orvane {
namespace {

// The target's folder: the target (at most 1022 characters) without its file name.
std::wstring FolderOf(const std::wstring& target) {
  wchar_t folder[1024] = {};
  // lstrcpynW copies at most 1022 characters plus a null into the 1024-character buffer; a longer
  // target is cut.
  lstrcpynW(folder, target.c_str(), 1023);
  PathRemoveFileSpecW(folder);
  return folder;
}

// True when nothing lies at path, or a shell link does.
bool MayWriteLinkAt(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Any other error, such as access denied, counts as something there, and nothing is written.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  // Sharing read and write lets the check open a link that another process holds open.
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  char header[kShellLinkHeaderPrefix] = {};
  DWORD got = 0;
  if (!ReadFile(file.get(), header, sizeof(header), &got, nullptr)) return false;
  // Only the bytes actually read are compared, so a file shorter than 20 bytes is no link.
  return IsShellLinkHeader(std::string_view(header, got));
}

}  // namespace

bool SaveShellLinkSparingOtherFiles(const ShellLinkSpec& spec, const std::wstring& linkPath) {
  return MayWriteLinkAt(linkPath) && SaveShellLink(spec, linkPath);
}

bool SaveShellLink(const ShellLinkSpec& spec, const std::wstring& linkPath) {
  // Declared before the COM pointers, so COM stays initialised until they are released at scope
  // end.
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
    // The result is ignored, as the icon is best effort; index 0 picks the first icon in the file.
    link->SetIconLocation(ownIcon ? spec.iconPath.c_str() : spec.target.c_str(), 0);
  }
  if (FAILED(link->SetWorkingDirectory(FolderOf(spec.target).c_str()))) return false;
  // TRUE makes the saved path the object's current file.
  return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

void NotifyShellOfLinkChange(const std::wstring& linkPath) {
  SHChangeNotify(SHCNE_ATTRIBUTES, SHCNF_PATHW | SHCNF_FLUSH | SHCNF_FLUSHNOWAIT, linkPath.c_str(), nullptr);
}

}  // namespace orvane
