#include "platform/shell/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/utf.h"
#include "platform/shell/command_line.h"
#include "platform/shell/handle_table.h"
#include "platform/shell/process_environment.h"

namespace {

using kavro::platform::ErrorFromErrno;
using kavro::platform::ToUtf8;

// What the detaching child and the program report back through the pipe.
struct Report {
  int kind;   // kPid or kExecFailed
  int value;  // the program's process id, or errno
};
constexpr int kPid = 1;
constexpr int kExecFailed = 2;

// A process handle stands for the started program's id until it is closed.
struct StartedProcess {
  pid_t pid;
};

kavro::platform::HandleTable<StartedProcess>& Handles() {
  static kavro::platform::HandleTable<StartedProcess> handles;
  return handles;
}

bool IsRunnableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file to run: a name with a slash as it stands, otherwise the first
// runnable file of that name in PATH.
std::optional<std::string> ResolveProgram(const std::string& program, int& error) {
  error = ENOENT;
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string::npos) return program;
  const char* path_env = std::getenv("PATH");
  std::string_view dirs = path_env ? path_env : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    if (dir.empty()) dir = ".";
    std::string candidate;
    candidate.reserve(dir.size() + 1 + program.size());
    candidate.append(dir).append(1, '/').append(program);
    if (IsRunnableFile(candidate)) return candidate;
    if (access(candidate.c_str(), F_OK) == 0) error = EACCES;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::vector<std::string> EnvironmentFromBlock(LPVOID block, bool unicode) {
  std::vector<std::string> env;
  if (unicode) {
    auto p = static_cast<const char16_t*>(block);
    while (*p) {
      std::u16string_view entry(p);
      env.push_back(ToUtf8(entry));
      p += entry.size() + 1;
    }
  } else {
    auto p = static_cast<const char*>(block);
    while (*p) {
      std::string_view entry(p);
      env.emplace_back(entry);
      p += entry.size() + 1;
    }
  }
  return env;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

void WriteReport(int fd, int kind, int value) {
  const Report report{kind, value};
  // One write below PIPE_BUF is atomic, so reports never interleave.
  while (write(fd, &report, sizeof report) < 0 && errno == EINTR) {
  }
}

// Runs in the program's process, after fork: only async-signal-safe calls.
[[noreturn]] void ExecProgram(const char* file, char* const* argv, char* const* envp, const char* directory,
                              int null_fd, int report_fd) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  dup2(null_fd, STDIN_FILENO);
  // Nothing of the caller's is inherited but the standard output and errors;
  // the report pipe closes itself when exec succeeds.
  if (report_fd > STDERR_FILENO + 1) syscall(SYS_close_range, STDERR_FILENO + 1, report_fd - 1, 0);
  syscall(SYS_close_range, report_fd + 1, ~0U, 0);
  if (directory && chdir(directory) != 0) {
    WriteReport(report_fd, kExecFailed, errno);
    _exit(127);
  }
  execve(file, argv, envp);
  WriteReport(report_fd, kExecFailed, errno);
  _exit(127);
}

}  // namespace

BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES /*process_attributes*/,
                    LPSECURITY_ATTRIBUTES /*thread_attributes*/, BOOL /*inherit_handles*/, DWORD creation_flags,
                    LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW startup_info,
                    LPPROCESS_INFORMATION process_information) {
  if ((!application_name && !command_line) || !startup_info || !process_information) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::u16string> wide_args = kavro::platform::SplitCommandLine(command_line ? command_line : u"");
  if (application_name) {
    if (wide_args.empty()) wide_args.emplace_back(application_name);
  } else if (wide_args.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string program = ToUtf8(application_name ? std::u16string_view(application_name) : wide_args[0]);

  int lookup_error = 0;
  const std::optional<std::string> file = ResolveProgram(program, lookup_error);
  if (!file) {
    SetLastError(ErrorFromErrno(lookup_error));
    return FALSE;
  }

  // Everything the children need is prepared here: after fork only
  // async-signal-safe calls are allowed.
  std::vector<std::string> args;
  for (const auto& a : wide_args) args.push_back(ToUtf8(a));
  std::vector<char*> argv = PointersTo(args);
  // Without a block of its own the program inherits the client's
  // environment, less what the client set for its own libraries.
  std::vector<std::string> env_strings =
      environment ? EnvironmentFromBlock(environment, (creation_flags & CREATE_UNICODE_ENVIRONMENT) != 0)
                  : kavro::platform::EnvironmentForPrograms();
  std::vector<char*> envp_storage = PointersTo(env_strings);
  char* const* envp = envp_storage.data();
  const std::string directory = current_directory ? ToUtf8(current_directory) : std::string();
  const char* directory_c = current_directory ? directory.c_str() : nullptr;

  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  std::array<int, 2> pipe_fds{};
  if (null_fd < 0 || pipe2(pipe_fds.data(), O_CLOEXEC) != 0) {
    const int error = errno;
    if (null_fd >= 0) close(null_fd);
    SetLastError(ErrorFromErrno(error));
    return FALSE;
  }

  // The intermediate child starts a new session, starts the program and exits
  // at once; the program is then adopted by init (or the session's
  // subreaper), so nothing here has to wait for it.
  const pid_t middle = fork();
  if (middle == 0) {
    close(pipe_fds[0]);
    setsid();
    const pid_t program_pid = fork();
    if (program_pid == 0) ExecProgram(file->c_str(), argv.data(), envp, directory_c, null_fd, pipe_fds[1]);
    WriteReport(pipe_fds[1], program_pid > 0 ? kPid : kExecFailed, program_pid > 0 ? program_pid : errno);
    _exit(0);
  }
  const int fork_error = errno;
  close(pipe_fds[1]);
  close(null_fd);
  if (middle < 0) {
    close(pipe_fds[0]);
    SetLastError(ErrorFromErrno(fork_error));
    return FALSE;
  }
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }

  // The pipe reaches end of file once the program has exec'd (close on exec)
  // or exited; a failed exec reports its errno before that.
  pid_t program_pid = 0;
  int exec_error = 0;
  Report report{};
  for (;;) {
    const ssize_t got = read(pipe_fds[0], &report, sizeof report);
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(sizeof report)) break;
    if (report.kind == kPid) program_pid = report.value;
    if (report.kind == kExecFailed) exec_error = report.value;
  }
  close(pipe_fds[0]);
  if (exec_error != 0 || program_pid <= 0) {
    SetLastError(ErrorFromErrno(exec_error != 0 ? exec_error : ECHILD));
    return FALSE;
  }

  auto started = std::make_shared<StartedProcess>(StartedProcess{program_pid});
  process_information->hProcess = Handles().Add<HANDLE>(started);
  process_information->hThread = Handles().Add<HANDLE>(started);
  process_information->dwProcessId = static_cast<DWORD>(program_pid);
  process_information->dwThreadId = static_cast<DWORD>(program_pid);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  if (!Handles().Remove(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
