// Test helpers: the real kavro-demo-site as a child process, and plain HTTP
// over loopback sockets. Every wait is bounded so that a broken site fails a
// test instead of hanging it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kavro::demo_site_test {

using std::chrono::milliseconds;

class SiteProcess {
 public:
  // Starts the site with these arguments (after the program name).
  explicit SiteProcess(const std::vector<std::string>& args);
  ~SiteProcess();
  SiteProcess(const SiteProcess&) = delete;
  SiteProcess& operator=(const SiteProcess&) = delete;

  // The first line the site printed, without its newline; empty when none
  // came within the timeout or the output ended.
  std::string FirstLine(milliseconds timeout = milliseconds(10000));

  void Signal(int signal) const;

  // The exit code, -N when killed by signal N, or nothing while it runs on.
  std::optional<int> WaitForExit(milliseconds timeout = milliseconds(5000));

  // Everything written to standard error so far (after it has exited).
  std::string Stderr();

 private:
  pid_t m_pid = -1;
  int m_stdout = -1;
  int m_stderr = -1;
  std::optional<int> m_exit;
};

// The port of an address "http://127.0.0.1:PORT/", or 0.
int PortOf(const std::string& address);

// Sends `request` as it stands to host:port and returns everything the
// server answered until it closed the connection (or the timeout).
std::string RawExchange(const char* host, int port, const std::string& request,
                        milliseconds timeout = milliseconds(5000));

// True when a TCP connection to host:port is accepted.
bool Connects(const char* host, int port);

}  // namespace kavro::demo_site_test
