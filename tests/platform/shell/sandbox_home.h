// A throw-away home directory for tests that touch the desktop: HOME and the
// XDG_* variables point into a fresh temporary folder for the fixture's life
// and are restored afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace kavro::testing {

class SandboxHome {
 public:
  SandboxHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-home-XXXXXX").string();
    m_root = mkdtemp(pattern.data());
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = getenv(name);
      m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
    setenv("HOME", m_root.c_str(), 1);
  }
  ~SandboxHome() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::error_code ignored;
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_root, ignored);
  }
  SandboxHome(const SandboxHome&) = delete;
  SandboxHome& operator=(const SandboxHome&) = delete;

  const std::filesystem::path& root() const { return m_root; }

  // Makes the folder (and its parents) under the home and returns its path.
  std::filesystem::path MakeDir(const std::string& relative) const {
    auto path = m_root / relative;
    std::filesystem::create_directories(path);
    return path;
  }

  void WriteFile(const std::string& relative, const std::string& text) const {
    auto path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

 private:
  std::filesystem::path m_root;
  std::map<std::string, std::optional<std::string>> m_saved;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kavro::testing
