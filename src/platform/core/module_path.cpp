/*
 * Returns the override path when it is non-empty. Otherwise it returns the executable's path, read
 * once from /proc/self/exe by readlink and converted from UTF-8, then kept for the life of the
 * process; a failed read keeps an empty path.
 */
#include "platform/core/module_path.h"

#include <unistd.h>

#include <array>

#include "platform/core/utf.h"

namespace kavro::platform {
namespace {

std::u16string& Override() {
  static std::u16string path;
  return path;
}

std::u16string RealExecutablePath() {
  std::array<char, 4096> buffer{};
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return FromUtf8(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
}

}  // namespace

std::u16string ModuleFilePath() {
  if (!Override().empty()) return Override();
  static const std::u16string real = RealExecutablePath();
  return real;
}

void SetModulePathOverride(std::u16string path) { Override() = std::move(path); }

}  // namespace kavro::platform
