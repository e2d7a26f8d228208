/*
 * Adds, removes and checks the client's start-at-login entry, a string value under the Run key
 * named after the executable's base name and holding its full path. Enable and Disable report each
 * outcome in a message box and change startAtBootEnabled only on success; QueryStartAtBoot sets it
 * from whether the value can be read.
 */
#include "desktop/start_at_boot.h"

#include "desktop/module_paths.h"
#include "platform/afx/app_message_box.h"
#include "platform/shell/module.h"
#include "platform/shell/registry.h"

// Shared with the settings menu, which ticks its item from it and picks Enable or Disable by it.
LONG startAtBootEnabled = 0;

namespace {

constexpr WCHAR kEnabledText[] = u"设置开机启动成功！";
constexpr WCHAR kDisabledText[] = u"关闭开机启动成功！";
constexpr WCHAR kNoRightsText[] = u"权限不够，请用管理员权限运行程序！";
constexpr WCHAR kEnableFailedText[] = u"系统参数错误,不能完成开机启动设置！";
constexpr WCHAR kDisableFailedText[] = u"系统参数错误,不能完成取消开机启动设置！";

void Tell(LPCWSTR text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

void EnableStartAtBoot() {
  HKEY key = nullptr;
  const LSTATUS opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKeyPath, 0, KEY_WRITE, &key);
  if (opened == ERROR_ACCESS_DENIED) {
    Tell(kNoRightsText);
    return;
  }
  if (opened != ERROR_SUCCESS) return;

  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A path cut short to fit the buffer would start something else at login.
  LSTATUS written = ERROR_INSUFFICIENT_BUFFER;
  if (length > 0 && length < MAX_PATH) {
    const CString& name = ModulePaths::BaseName();
    // The size counts the terminator: a 40-unit path is stored as 82 bytes.
    written = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                             static_cast<DWORD>((length + 1) * sizeof(WCHAR)));
  }
  RegCloseKey(key);

  if (written != ERROR_SUCCESS) {
    Tell(kEnableFailedText);
    return;
  }
  Tell(kEnabledText);
  startAtBootEnabled = 1;
}

void DisableStartAtBoot() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKeyPath, 0, KEY_WRITE, &key) != ERROR_SUCCESS) {
    Tell(kNoRightsText);
    return;
  }
  const LSTATUS deleted = RegDeleteValueW(key, ModulePaths::BaseName());
  RegCloseKey(key);

  if (deleted != ERROR_SUCCESS) {
    Tell(kDisableFailedText);
    return;
  }
  Tell(kDisabledText);
  startAtBootEnabled = 0;
}

LONG QueryStartAtBoot() {
  HKEY key = nullptr;
  // When the key cannot be opened, the previous belief is returned unchanged.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return startAtBootEnabled;
  }
  WCHAR data[MAX_PATH] = {};
  DWORD size = sizeof(data);
  const LSTATUS read =
      RegQueryValueExW(key, ModulePaths::BaseName(), nullptr, nullptr, reinterpret_cast<LPBYTE>(data), &size);
  RegCloseKey(key);
  // Only the value's presence matters; its data is not compared with this executable's path.
  startAtBootEnabled = read == ERROR_SUCCESS ? 1 : 0;
  return startAtBootEnabled;
}
