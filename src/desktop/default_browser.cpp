#include "desktop/default_browser.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/afx/cstring.h"
#include "platform/core/show_commands.h"
#include "platform/shell/command_line.h"
#include "platform/shell/process.h"
#include "platform/shell/registry.h"
#include "platform/shell/shell_execute.h"

namespace {

constexpr std::u16string_view kQuotedPlaceholder = u"\"%1\"";

// The size field of the start-up record as the 32-bit platform defines it.
constexpr DWORD kStartupInfoSize = 68;

// Reads the association's command into the cache; false leaves the cache
// not looked up, so that the next call tries again.
bool ReadBrowserCommand(HKEY key, BrowserCommandCache& cache) {
  constexpr DWORD kCapacity = sizeof(cache.command);
  DWORD size = kCapacity;
  const LSTATUS status = RegQueryValueExW(key, u"", nullptr, nullptr, reinterpret_cast<LPBYTE>(cache.command), &size);
  constexpr std::size_t kUnits = std::size(BrowserCommandCache{}.command);
  const std::size_t units = std::min<std::size_t>(size / sizeof(WCHAR), kUnits);
  bool usable = status == ERROR_SUCCESS;
  if (usable && units < kUnits) {
    cache.command[units] = u'\0';  // a value stored without its terminator
  } else if (usable) {
    // A full buffer without a terminator would be read past its end later.
    usable = std::find(cache.command, cache.command + kUnits, u'\0') != cache.command + kUnits;
  }
  if (!usable) {
    std::fill(std::begin(cache.command), std::end(cache.command), u'\0');
    return false;
  }
  return true;
}

// The command ends just before the first quoted placeholder; a bare %1 is
// left in place.
void CutAtPlaceholder(BrowserCommandCache& cache) {
  const std::u16string_view command(cache.command);
  const std::size_t at = command.find(kQuotedPlaceholder);
  if (at != std::u16string_view::npos) cache.command[at] = u'\0';
}

}  // namespace

BrowserCommandCache& TheBrowserCommandCache() {
  static BrowserCommandCache cache;
  return cache;
}

bool OpenInDefaultBrowser(LPCWSTR address) {
  if (!address) return false;
  // The login page supplies portal addresses, so a web page decides what
  // reaches the browser's command line. An address that begins with "-" is
  // no web address but is read by browsers as an option: it goes nowhere.
  if (address[0] == u'-') return false;
  BrowserCommandCache& cache = TheBrowserCommandCache();
  if (!cache.lookedUp) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kHttpOpenCommandKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      ShellExecuteW(nullptr, nullptr, address, nullptr, nullptr, SW_SHOWNORMAL);
      return false;
    }
    const bool read = ReadBrowserCommand(key, cache);
    RegCloseKey(key);
    if (!read) return false;
    cache.lookedUp = true;
    CutAtPlaceholder(cache);
  }

  // The address is quoted by the command-line rules so that it arrives as
  // exactly one argument: unquoted, spaces would split it and a page could
  // smuggle options to the browser through it.
  const std::u16string quoted = kavro::platform::QuoteCommandLineArgument(address);
  CString commandLine;
  commandLine.Format(u"%s %s", cache.command, quoted.c_str());
  std::vector<WCHAR> writable(commandLine.GetString(), commandLine.GetString() + commandLine.GetLength() + 1);

  STARTUPINFOW startup{};
  startup.cb = kStartupInfoSize;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | CREATE_NEW_PROCESS_GROUP,
                      nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}
