/*
 * Carries out ShellExecuteW by opening an address or an existing absolute path with a default
 * handler. Every call first goes to the observer, if one is set; then the verb and file are
 * checked, and a plain path is turned into a file URI. The address is handed to the replaceable
 * launcher, or to LaunchDefaultForUri when none is set. The launcher and observer are
 * function-local statics, and each setter swaps in the new one and returns the old with
 * std::exchange.
 */
#include "platform/shell/shell_execute.h"

#include <sys/stat.h>

#include <string_view>
#include <utility>

#include "platform/core/utf.h"
#include "platform/shell/desktop_gio.h"

namespace kavro::platform {
namespace {

// Any result above 32 means success; this is simply one such value.
constexpr INT_PTR kSuccess = 42;

UriLauncher& Launcher() {
  static UriLauncher launcher;
  return launcher;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "scheme:" as an address starts: a letter, then letters, digits, + - . ;
// at least two characters, so that a drive-letter-like "c:" is not one.
bool HasScheme(std::string_view text) {
  const std::size_t colon = text.find(':');
  // Requiring at least two characters before the colon rejects a drive-letter form such as "c:".
  if (colon == std::string_view::npos || colon < 2) return false;
  if (!IsAsciiLetter(text[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

ShellExecuteObserver& Observer() {
  static ShellExecuteObserver observer;
  return observer;
}

HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

UriLauncher SetUriLauncher(UriLauncher launcher) { return std::exchange(Launcher(), std::move(launcher)); }

ShellExecuteObserver SetShellExecuteObserver(ShellExecuteObserver observer) {
  return std::exchange(Observer(), std::move(observer));
}

}  // namespace kavro::platform

HINSTANCE ShellExecuteW(HWND /*owner*/, LPCWSTR verb, LPCWSTR file, LPCWSTR /*parameters*/, LPCWSTR /*directory*/,
                        INT /*show*/) {
  using namespace kavro::platform;
  const std::u16string_view verb_text = verb ? std::u16string_view(verb) : std::u16string_view();
  // The observer runs before any check, so requests that are refused here are still recorded.
  if (Observer()) Observer()(std::u16string(verb_text), file ? std::u16string(file) : std::u16string());
  if (!verb_text.empty() && verb_text != u"open") return Result(SE_ERR_NOASSOC);
  if (file == nullptr || *file == u'\0') return Result(SE_ERR_FNF);

  std::string target = ToUtf8(file);
  if (!HasScheme(target)) {
    struct stat info {};
    // A plain path must be absolute and must exist; relative paths are reported as not found.
    if (target.front() != '/' || stat(target.c_str(), &info) != 0) return Result(SE_ERR_FNF);
    const auto uri = FileUri(target);
    if (!uri) return Result(SE_ERR_FNF);
    target = *uri;
  }
  // An empty launcher means the desktop's own default handling.
  const bool launched = Launcher() ? Launcher()(target) : LaunchDefaultForUri(target);
  return Result(launched ? kSuccess : SE_ERR_NOASSOC);
}
