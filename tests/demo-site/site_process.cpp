/*
 * Runs the demo site executable as a child whose standard output and error come back through
 * pipes, and talks plain TCP to a server. The constructor spawns the child. FirstLine reads its
 * output up to the first newline. Signal and WaitForExit stop and reap it, and the cached exit
 * status keeps the destructor from killing a child that has already been reaped. Every wait has a
 * deadline on the steady clock, which RemainingMs turns into poll timeouts. RawExchange and
 * Connects both go through ConnectTo, which takes numeric IPv4 or IPv6 addresses only.
 */
#include "demo-site/site_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

// Passed to posix_spawn so the site inherits the test's environment.
extern char** environ;

namespace kavro::demo_site_test {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped to 0 so that a poll after the deadline returns at once; a negative timeout would make
// poll wait forever. A deadline 30 ms past gives -30, then 0.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Each poll has a zero timeout, so this returns only what is already buffered and stops at end of
// file or on an error.
std::string ReadAvailable(int fd) {
  std::string out;
  char buffer[4096];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

// Host names are not resolved: anything but a numeric address gives false. The storage is zeroed
// first so unused fields are zero.
bool FillAddress(const char* host, int port, sockaddr_storage& address, socklen_t& length, int& family) {
  std::memset(&address, 0, sizeof address);
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
  if (inet_pton(AF_INET, host, &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    length = sizeof(sockaddr_in);
    family = AF_INET;
    return true;
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
  if (inet_pton(AF_INET6, host, &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    length = sizeof(sockaddr_in6);
    family = AF_INET6;
    return true;
  }
  return false;
}

int ConnectTo(const char* host, int port) {
  sockaddr_storage address;
  socklen_t length = 0;
  int family = 0;
  if (!FillAddress(host, port, address, length, family)) return -1;
  // SOCK_CLOEXEC keeps the socket out of children spawned later.
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

SiteProcess::SiteProcess(const std::vector<std::string>& args) {
  int out[2];
  int err[2];
  // On failure the object keeps pid -1 and descriptors -1, and every method then does nothing.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 does not copy close-on-exec, so only these two copies of the pipes survive exec in the
  // child.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> argv_text = {KAVRO_DEMO_SITE_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers point into argv_text, which must live until posix_spawn has returned.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&m_pid, KAVRO_DEMO_SITE_PATH, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With the write ends closed here, reads see end of file once the child has exited.
  close(out[1]);
  close(err[1]);
  m_stdout = out[0];
  m_stderr = err[0];
}

SiteProcess::~SiteProcess() {
  // Only a child that has not been reaped is killed, and it is then waited for so no zombie stays
  // behind.
  if (m_pid > 0 && !m_exit) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_stdout >= 0) close(m_stdout);
  if (m_stderr >= 0) close(m_stderr);
}

std::string SiteProcess::FirstLine(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::string line;
  char c = 0;
  while (m_stdout >= 0) {
    pollfd p{m_stdout, POLLIN, 0};
    // A timeout or error drops any partial line: "abc" with no newline within the timeout gives
    // "".
    if (poll(&p, 1, RemainingMs(deadline)) <= 0) return {};
    if (read(m_stdout, &c, 1) != 1) return {};
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

void SiteProcess::Signal(int signal) const {
  if (m_pid > 0) kill(m_pid, signal);
}

std::optional<int> SiteProcess::WaitForExit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (m_pid > 0 && !m_exit) {
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
      // SIGTERM (15) gives -15; a normal exit gives its code.
      m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      break;
    }
    // waitpid fails once the child is gone or cannot be waited for, and the loop stops there.
    // Otherwise it checks every 10 ms until the deadline.
    if (done < 0 || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return m_exit;
}

// Reads without blocking, so it returns only what is already buffered.
std::string SiteProcess::Stderr() { return m_stderr >= 0 ? ReadAvailable(m_stderr) : std::string(); }

int PortOf(const std::string& address) {
  const std::string prefix = "http://127.0.0.1:";
  if (address.rfind(prefix, 0) != 0 || address.back() != '/') return 0;
  return std::atoi(address.substr(prefix.size()).c_str());
}

std::string RawExchange(const char* host, int port, const std::string& request, milliseconds timeout) {
  const int fd = ConnectTo(host, port);
  if (fd < 0) return {};
  const auto deadline = Clock::now() + timeout;
  std::string reply;
  // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. After a short send nothing
  // is read and "" is returned.
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    while (true) {
      pollfd p{fd, POLLIN, 0};
      // All reads share one deadline; reading ends when the server closes, on an error, or when
      // time runs out.
      if (poll(&p, 1, RemainingMs(deadline)) <= 0) break;
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      reply.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return reply;
}

// The connection is closed at once without sending anything.
bool Connects(const char* host, int port) {
  const int fd = ConnectTo(host, port);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace kavro::demo_site_test
