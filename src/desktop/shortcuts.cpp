/*
 * Creates the client's launcher shortcuts. InstallShortcuts checks the command line and the
 * configured name, then hands the executable's path and folder to the desktop and
 * application-folder creators. Each creator finds its shell folder and writes the link through
 * CreateShellLink. The desktop creator skips an existing file and, below a platform version, asks
 * the shell to pin the new link to the taskbar.
 */
#include "desktop/shortcuts.h"

#include "desktop/module_paths.h"
#include "platform/afx/cstring.h"
#include "platform/shell/file_find.h"
#include "platform/shell/module.h"
#include "platform/shell/platform_paths.h"
#include "platform/shell/shell_execute.h"
#include "platform/shell/shell_folders.h"
#include "platform/shell/shell_link.h"
#include "platform/shell/version.h"
#include "settings/settings_record.h"

using kavro::platform::kQuickLaunchSubfolder;
using kavro::platform::kShortcutExtension;

// Set to 1 on entry to InstallShortcuts, before any check that may stop it.
int shortcutsAttempted = 0;

namespace {

constexpr DWORD kFirstVersionWithoutPinning = 10;

CString ShortcutFileName(const CString& folder, LPCWSTR name) {
  return folder + kPathSeparator + name + kShortcutExtension;
}

}  // namespace

void InstallShortcuts() {
  shortcutsAttempted = 1;
  // The word is matched case-sensitively anywhere in the whole command line, the program's own
  // path included.
  if (CString(GetCommandLineW()).Find(u"noshortcut") >= 0) return;
  if (LauncherSettings.shortCutName == u"no") return;
  // An executable too deep for the shortcut's path buffer gets none.
  if (ModulePaths::FullPath().IsEmpty()) return;

  // An empty configured name falls back to the executable's base name, so a client named
  // Client.exe gets shortcuts named Client.
  const CString name =
      LauncherSettings.shortCutName.IsEmpty() ? ModulePaths::BaseName() : LauncherSettings.shortCutName;
  CreateDesktopShortcut(name, ModulePaths::FullPath(), ModulePaths::Folder());
  CreateQuickLaunchShortcut(name, ModulePaths::FullPath(), ModulePaths::Folder());
}

bool CreateDesktopShortcut(LPCWSTR name, LPCWSTR target, LPCWSTR workingDirectory) {
  LPITEMIDLIST list = nullptr;
  // The shell allocates the item list; it is freed with CoTaskMemFree once the path has been read
  // from it.
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOPDIRECTORY, &list))) return false;
  WCHAR path[MAX_PATH] = {};
  const BOOL found = SHGetPathFromIDListW(list, path);
  CoTaskMemFree(list);
  if (!found || path[0] == u'\0') return false;

  CString folder;
  folder.Format(u"%s", path);
  const CString file = ShortcutFileName(folder, name);
  // An existing shortcut of that name is left as it is and not pinned again.
  if (FileExists(file)) return true;
  if (!CreateShellLink(folder, name, target, workingDirectory)) return false;

  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(&version);
  // The pin verb's result is not checked, so the function reports success once the link is saved.
  if (version.dwMajorVersion < kFirstVersionWithoutPinning) {
    ShellExecuteW(nullptr, u"taskbarpin", file, nullptr, nullptr, SW_SHOWNORMAL);
  }
  return true;
}

bool CreateQuickLaunchShortcut(LPCWSTR name, LPCWSTR target, LPCWSTR workingDirectory) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list))) return false;
  WCHAR path[MAX_PATH] = {};
  const BOOL found = SHGetPathFromIDListW(list, path);
  CoTaskMemFree(list);
  if (!found || path[0] == u'\0') return false;

  // The launchers folder must fit the same MAX_PATH buffer; when it does not,
  // the shortcut is skipped rather than written anywhere else.
  const CString folder = CString(path) + kQuickLaunchSubfolder;
  if (folder.GetLength() >= static_cast<int>(MAX_PATH)) return false;
  return CreateShellLink(folder, name, target, workingDirectory);
}

bool CreateShellLink(LPCWSTR folder, LPCWSTR name, LPCWSTR target, LPCWSTR workingDirectory) {
  // A name with a separator would put the shortcut into another folder.
  if (CString(name).Find(kPathSeparator) >= 0) return false;
  // A thread already initialised in another apartment mode makes this fail, and no shortcut is
  // written.
  if (FAILED(CoInitialize(nullptr))) return false;

  CString folderPath;
  folderPath.Format(u"%s", folder);
  const CString file = ShortcutFileName(folderPath, name);

  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<LPVOID*>(&link)))) {
    CoUninitialize();
    return false;
  }
  link->SetPath(target);
  link->SetWorkingDirectory(workingDirectory);

  IPersistFile* persist = nullptr;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    link->Release();
    CoUninitialize();
    return false;
  }
  // The result is kept so that both interfaces are released and COM uninitialised before it is
  // reported.
  const HRESULT saved = persist->Save(file, TRUE);
  persist->Release();
  link->Release();
  CoUninitialize();
  return SUCCEEDED(saved);
}

bool FileExists(LPCWSTR path) {
  if (CString(path).GetLength() >= static_cast<int>(MAX_PATH)) return false;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(path, &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}
