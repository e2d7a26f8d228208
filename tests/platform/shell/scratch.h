// Test helpers for real files and processes: a scratch folder removed
// afterwards, environment variables set for a scope, a recording program that
// writes its arguments one per line, and running a scenario in a fresh child
// process (for code whose libraries cache the environment at first use).
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kavro::testing {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-scratch-XXXXXX").string();
    m_root = mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    // Read-only folders inside would stop the removal.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(m_root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
      }
    }
    std::filesystem::remove_all(m_root, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& root() const { return m_root; }
  std::filesystem::path operator/(const std::string& relative) const { return m_root / relative; }

  std::filesystem::path Write(const std::string& relative, const std::string& text) const {
    const auto path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path MakeDir(const std::string& relative) const {
    const auto path = m_root / relative;
    std::filesystem::create_directories(path);
    return path;
  }

 private:
  std::filesystem::path m_root;
};

class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : m_name(std::move(name)) {
    if (const char* old = std::getenv(m_name.c_str())) m_saved = old;
    if (value) {
      setenv(m_name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  ~ScopedEnv() {
    if (m_saved) {
      setenv(m_name.c_str(), m_saved->c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_saved;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A program that writes its arguments (after its own name), one per line,
// to `record`; the file appears in one step once all are written.
inline std::filesystem::path WriteRecordingProgram(const ScratchDir& dir, const std::string& name,
                                                   const std::filesystem::path& record) {
  const auto path = dir.Write(name,
                              "#!/bin/sh\n"
                              "out='" +
                                  record.string() +
                                  "'\n"
                                  ": > \"$out.part\"\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                                  "mv \"$out.part\" \"$out\"\n");
  chmod(path.c_str(), 0755);
  return path;
}

// The lines a recording program wrote, once the file is there (the program
// runs detached); null when it did not appear within a few seconds.
inline std::optional<std::vector<std::string>> AwaitRecord(const std::filesystem::path& record) {
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!std::filesystem::exists(record)) return std::nullopt;
  std::vector<std::string> lines;
  std::istringstream in(ReadText(record));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the scenario in a forked child and returns what it printed to the
// pipe (its result as text); the caller asserts on that in the parent.
inline std::string RunInChild(const std::function<std::string()>& scenario) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string result = scenario();
    std::size_t done = 0;
    while (done < result.size()) {
      const ssize_t put = write(fds[1], result.data() + done, result.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\n<child failed>";
  return out;
}

// Points every XDG folder into the scratch folder, so that the desktop's
// associations come only from what the test writes there. For a child
// process: nothing is restored.
inline void IsolateDesktop(const ScratchDir& dir) {
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_DIRS", (dir / "system-data").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (dir / "system-config").c_str(), 1);
  setenv("XDG_CURRENT_DESKTOP", "", 1);
}

// Registers an application the freedesktop way -- a Desktop Entry in the
// user's applications folder and the default for http addresses in the
// user's mimeapps.list -- under the folders IsolateDesktop set.
inline void RegisterHttpHandler(const ScratchDir& dir, const std::string& id, const std::string& exec) {
  dir.Write("data/applications/" + id + ".desktop", "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec +
                                                        "\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
  dir.Write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=" + id + ".desktop\n");
}

}  // namespace kavro::testing
