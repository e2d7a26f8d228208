/*
 * Resolves the per-user directories from HOME, the XDG base directory variables and
 * user-dirs.dirs, reading them fresh on every call and returning UTF-16. Each public result passes
 * through StripTrailingSlashes, and the client's own folders are fixed suffixes appended to those
 * results.
 */
#include "platform/shell/platform_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/core/utf.h"

namespace kavro::platform {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Falls back in order: a non-empty HOME, then the password database entry for the real user id,
// then the root directory.
std::string HomeUtf8() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

// The XDG base directory variables count only when they hold an absolute path.
std::string XdgDirUtf8(const char* variable, std::string_view fallback_under_home) {
  std::string value = Env(variable);
  // A relative value such as "cfg" is ignored just like an unset one, giving the home plus the
  // fallback, e.g. "/home/u/.config".
  if (!value.empty() && value.front() == '/') return value;
  return HomeUtf8() + "/" + std::string(fallback_under_home);
}

// One value of user-dirs.dirs: "$HOME/rest" or "/absolute", in double quotes,
// with backslash escaping the next character.
std::string ParseUserDirValue(std::string_view raw, const std::string& home) {
  // Anything that does not start with a double quote yields an empty string, which the caller
  // treats as no value.
  if (raw.size() < 2 || raw.front() != '"') return {};
  std::string value;
  for (std::size_t i = 1; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') break;
    // A trailing backslash with nothing after it is kept literally, and a missing closing quote
    // reads to the end of the line.
    if (c == '\\' && i + 1 < raw.size()) {
      value.push_back(raw[++i]);
    } else {
      value.push_back(c);
    }
  }
  constexpr std::string_view kHomePrefix = "$HOME";
  // "$HOME/Desk" becomes home + "/Desk" and "$HOME" alone becomes home, but "$HOMEX" is rejected
  // because the rest must start with a slash.
  if (value.compare(0, kHomePrefix.size(), kHomePrefix) == 0) {
    const std::string rest = value.substr(kHomePrefix.size());
    if (!rest.empty() && rest.front() != '/') return {};
    return home + rest;
  }
  return !value.empty() && value.front() == '/' ? value : std::string();
}

// A lone "/" stays intact; "/home/u//" becomes "/home/u".
std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::u16string HomeDirectory() { return FromUtf8(StripTrailingSlashes(HomeUtf8())); }

std::u16string ConfigHomeDirectory() {
  return FromUtf8(StripTrailingSlashes(XdgDirUtf8("XDG_CONFIG_HOME", ".config")));
}

std::u16string DataHomeDirectory() {
  return FromUtf8(StripTrailingSlashes(XdgDirUtf8("XDG_DATA_HOME", ".local/share")));
}

std::u16string CacheHomeDirectory() { return FromUtf8(StripTrailingSlashes(XdgDirUtf8("XDG_CACHE_HOME", ".cache"))); }

std::u16string DesktopDirectory() {
  const std::string home = StripTrailingSlashes(HomeUtf8());
  std::string desktop = home + "/Desktop";
  std::ifstream dirs(ToUtf8(ConfigHomeDirectory()) + "/user-dirs.dirs");
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
  // A missing file means no iterations. When several lines set the key, the last parseable one
  // wins, and an unparseable one keeps the earlier choice.
  for (std::string line; std::getline(dirs, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string parsed = ParseUserDirValue(std::string_view(line).substr(start + kKey.size()), home);
    if (!parsed.empty()) desktop = StripTrailingSlashes(std::move(parsed));
  }
  // A desktop directory set to the home directory itself means the user has
  // no desktop folder: nothing should be dropped into the home directory.
  if (desktop == home) return {};
  return FromUtf8(desktop);
}

std::u16string WebCacheDirectory() { return CacheHomeDirectory() + u"/kavro/web-cache"; }

std::u16string WebDataDirectory() { return DataHomeDirectory() + u"/kavro/web-data"; }

std::u16string IconThemeAppsDirectory() { return DataHomeDirectory() + u"/icons/hicolor/64x64/apps"; }

}  // namespace kavro::platform
