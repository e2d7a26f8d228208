/*
 * Answers the module and command-line queries for the single executable. The command line comes
 * from an override when tests have set one. Otherwise it is read from /proc/self/cmdline, split at
 * NUL bytes, joined once with per-argument quoting and cached for the process.
 */
#include "platform/shell/module.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/core/module_path.h"
#include "platform/core/utf.h"
#include "platform/res/resources.h"
#include "platform/shell/command_line.h"
#include "platform/shell/win_error.h"

namespace kavro::platform {
namespace {

constexpr DWORD kErrorModuleNotFound = 126;

std::optional<std::u16string>& CommandLineOverride() {
  static std::optional<std::u16string> line;
  return line;
}

std::vector<std::u16string> ProcessArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::u16string> arguments;
  std::size_t start = 0;
  // Each argument ends with a NUL, so "a NUL NUL b NUL" yields a, an empty argument and b. A last
  // argument without its NUL ends at the end of the data.
  while (start < raw.size()) {
    std::size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    arguments.push_back(FromUtf8(std::string_view(raw).substr(start, end - start)));
    start = end + 1;
  }
  return arguments;
}

}  // namespace

std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments) {
  std::u16string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line.push_back(u' ');
    line += QuoteCommandLineArgument(arguments[i]);
  }
  return line;
}

void SetCommandLineOverride(std::u16string command_line) { CommandLineOverride() = std::move(command_line); }

void ClearCommandLineOverride() { CommandLineOverride().reset(); }

}  // namespace kavro::platform

HMODULE GetModuleHandleW(LPCWSTR module_name) {
  if (module_name == nullptr) return AfxGetInstanceHandle();
  // The executable answers to its file name, with or without its directory.
  const std::u16string path = kavro::platform::ModuleFilePath();
  const std::u16string name(module_name);
  const std::size_t slash = path.rfind(u'/');
  const std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
  // The match is exact and case-sensitive, against either the full path or the part after the last
  // slash.
  if (name == path || name == file) return AfxGetInstanceHandle();
  SetLastError(kavro::platform::kErrorModuleNotFound);
  return nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR filename, DWORD size) {
  if (module != nullptr && module != AfxGetInstanceHandle()) {
    SetLastError(kavro::platform::kErrorModuleNotFound);
    return 0;
  }
  if (filename == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::u16string path = kavro::platform::ModuleFilePath();
  // The path needs its own units plus a terminator, so an exact fit is also truncated. A 10-unit
  // path with size 10 copies 9 units, adds a terminator and returns 10.
  if (path.size() >= size) {
    path.copy(filename, size - 1);
    filename[size - 1] = u'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  path.copy(filename, path.size());
  filename[path.size()] = u'\0';
  return static_cast<DWORD>(path.size());
}

LPCWSTR GetCommandLineW() {
  using namespace kavro::platform;
  if (CommandLineOverride()) return CommandLineOverride()->c_str();
  // The real line is built once on first use, but the override is checked on every call, so
  // setting or clearing it takes effect immediately.
  static const std::u16string real = JoinCommandLine(ProcessArguments());
  return real.c_str();
}
