/*
 * Drives end-to-end tests on a private Xvfb display: it starts the server, starts programs and X
 * tools under it, and polls tool output until a condition holds or a timeout passes. Every child
 * gets the parent's environment with DISPLAY pointing at the test server and WAYLAND_DISPLAY
 * removed, runs in its own process group, and reads stdin from /dev/null. A Program's stdout is
 * read on a thread into a line list that WaitForLine consumes under a mutex and condition
 * variable. Window queries shell out to xdotool, xwininfo, xprop and wmctrl and parse their text,
 * so an XServer must report ok() before anything else is started on it.
 */
#include "e2e/harness.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#ifndef KAVRO_E2E_OUTPUT_ROOT
// Relative, so test output lands under the working directory unless the build defines another
// root.
#define KAVRO_E2E_OUTPUT_ROOT "e2e-output"
#endif

// Read by EnvironmentFor to copy the current environment into children.
extern char** environ;

namespace kavro::e2e {
namespace {

// The environment with DISPLAY replaced (or removed for an empty display)
// and `extra` entries replacing those of the same name.
std::vector<std::string> EnvironmentFor(const std::string& display, const std::vector<std::string>& extra = {}) {
  // Each added entry replaces an inherited entry with the same "NAME=" prefix; for example
  // "HOME=/x" matches "HOME=..." but not "HOMEDIR=...", because the comparison includes the '='.
  std::vector<std::string> added = extra;
  added.push_back("DISPLAY=" + display);
  auto replaced = [&](const char* entry) {
    if (std::strncmp(entry, "WAYLAND_DISPLAY=", 16) == 0) return true;  // X only
    for (const std::string& a : added) {
      const std::size_t name = a.find('=') + 1;
      if (std::strncmp(entry, a.c_str(), name) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!replaced(*e)) env.emplace_back(*e);
  // A bare "DISPLAY=" is not added back, so an empty display leaves the child with no DISPLAY at
  // all, the inherited one having been dropped by the prefix match.
  for (const std::string& a : added)
    if (a != "DISPLAY=") env.push_back(a);
  return env;
}

// The pointers refer into the given strings, which must outlive the exec call; the trailing null
// ends the list as exec requires.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// fork and exec with the given environment; the child's stdout goes to
// `stdout_fd` and `extra_fd` (if any) becomes its descriptor 3.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int stdout_fd, int extra_fd = -1) {
  // Both arrays are built before fork, and the by-value argv and env keep their strings alive in
  // the child until exec.
  auto args = CStrings(argv);
  auto envp = CStrings(env);
  const pid_t pid = fork();
  // The parent returns here with the child's pid, or -1 if fork failed.
  if (pid != 0) return pid;
  // A group of its own keeps terminal signals aimed at the test runner away from the child.
  setpgid(0, 0);
  if (stdout_fd >= 0) dup2(stdout_fd, STDOUT_FILENO);
  if (extra_fd >= 0) dup2(extra_fd, 3);
  const int null = open("/dev/null", O_RDONLY);
  if (null >= 0) dup2(null, STDIN_FILENO);
  // Closes every other descriptor up to 255, keeping 3 only when it carries extra_fd, so no pipe
  // end stays open in the child and readers still see EOF.
  for (int fd = extra_fd >= 0 ? 4 : 3; fd < 256; ++fd) close(fd);
  execvpe(args[0], args.data(), envp.data());
  // Reached only if exec failed; 127 is the shell's code for a command that could not be run.
  _exit(127);
}

// Polls every 10 ms; a waitpid error also counts as done, leaving status as the caller set it.
bool ReapWithin(pid_t pid, std::chrono::milliseconds timeout, int* status) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    const pid_t r = waitpid(pid, status, WNOHANG);
    if (r == pid || r < 0) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Ignores pids of zero or below so failed spawns are harmless; after SIGTERM the process has 3 s
// before SIGKILL and a blocking wait.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  int status = 0;
  kill(pid, SIGTERM);
  if (!ReapWithin(pid, 3s, &status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

}  // namespace

// If pipe fails the server stays without a pid and with an empty display, which ok() reports.
XServer::XServer(int width, int height) : width_(width), height_(height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -displayfd 3 makes Xvfb write its display number to descriptor 3, where Spawn puts the pipe's
  // write end; the empty display keeps the server from inheriting another DISPLAY.
  pid_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "+extension", "Composite", "-br",
                "-noreset"},
               EnvironmentFor(""), -1, fds[1]);
  // The parent's copy of the write end is closed so the read below sees EOF if Xvfb exits early.
  close(fds[1]);
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + 15s;
  // Reads for up to 15 s, until a newline arrives or the pipe closes.
  while (std::chrono::steady_clock::now() < end && number.find('\n') == std::string::npos) {
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // Without a full line the server is stopped and the pid cleared, so ok() stays false and the
  // destructor stops nothing.
  if (number.find('\n') == std::string::npos) {
    Stop(pid_);
    pid_ = -1;
    return;
  }
  // For example "99\n" becomes ":99".
  display_ = ":" + number.substr(0, number.find('\n'));
}

XServer::~XServer() { Stop(pid_); }

// Returns null when the server is not ok or no pipe can be made. The reader thread holds a raw
// pointer to the Program, which is safe only because the destructor joins that thread first.
std::unique_ptr<Program> Program::Start(const XServer& x, const std::filesystem::path& program,
                                        const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int fds[2];
  if (!x.ok() || pipe(fds) != 0) return nullptr;
  std::unique_ptr<Program> p(new Program);
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  p->pid_ = Spawn(argv, EnvironmentFor(x.display(), env), fds[1]);
  close(fds[1]);
  p->reader_ = std::thread([raw = p.get(), fd = fds[0]] { raw->ReadOutput(fd); });
  return p;
}

// A child already reaped by Wait is not signalled again; the join follows the stop because the
// reader ends only at EOF, once the child's output closes.
Program::~Program() {
  if (!status_) Stop(pid_);
  if (reader_.joinable()) reader_.join();
}

// Each complete line is published under the lock with a notification; at EOF an unterminated last
// line is still kept, then closed_ tells waiters no more will come.
void Program::ReadOutput(int fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      std::lock_guard lock(mutex_);
      lines_.push_back(pending.substr(0, nl));
      pending.erase(0, nl + 1);
      changed_.notify_all();
    }
  }
  close(fd);
  std::lock_guard lock(mutex_);
  if (!pending.empty()) lines_.push_back(pending);
  closed_ = true;
  changed_.notify_all();
}

// taken_ is a cursor shared by all calls: lines before the match, matching or not, are consumed
// and never seen again. It returns nullopt once output has closed or the timeout passes with no
// unread line.
std::optional<std::string> Program::WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    while (taken_ < lines_.size()) {
      const std::string& line = lines_[taken_++];
      if (line.rfind(prefix, 0) == 0) return line;
    }
    if (closed_) return std::nullopt;
    if (changed_.wait_until(lock, end) == std::cv_status::timeout && taken_ >= lines_.size()) return std::nullopt;
  }
}

// A copy is returned, so the caller can read it without holding the lock.
std::vector<std::string> Program::AllLines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

// The first result is cached, so later calls return it even though the child can no longer be
// waited for; a signal death maps to 128 plus the signal, e.g. SIGTERM (15) gives 143.
std::optional<int> Program::Wait(std::chrono::milliseconds timeout) {
  if (status_) return status_;
  int status = 0;
  if (!ReapWithin(pid_, timeout, &status)) return std::nullopt;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

// A running compositing manager owns the _NET_WM_CM_S0 selection for screen 0.
bool IsComposited(const XServer& x) {
  Display* display = XOpenDisplay(x.display().c_str());
  if (!display) return false;
  const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
  const bool owned = XGetSelectionOwner(display, selection) != None;
  XCloseDisplay(display);
  return owned;
}

// Waits up to 200 × 50 ms = 10 s until wmctrl can see a window manager and, for xfwm4, until
// compositing is on. On timeout the returned null drops the Program, whose destructor stops the
// manager.
std::unique_ptr<Program> StartWindowManager(const XServer& x, const std::string& name) {
  std::vector<std::string> args;
  if (name == "xfwm4") args = {"--compositor=on", "--sm-client-disable"};
  if (name == "openbox") args = {"--sm-disable"};
  auto wm = Program::Start(x, name, args);
  if (!wm) return nullptr;
  const bool compositing = name == "xfwm4";
  for (int i = 0; i < 200; ++i) {
    if (RunTool(x, {"wmctrl", "-m"}) && (!compositing || IsComposited(x))) return wm;
    std::this_thread::sleep_for(50ms);
  }
  return nullptr;
}

// xprop exits with status 0 even for an unset or unknown property, so its messages for those cases
// are checked as text.
std::optional<std::string> WindowProperty(const XServer& x, unsigned long id, const std::string& name) {
  auto out = RunTool(x, {"xprop", "-id", std::to_string(id), name});
  if (!out || out->find("not found") != std::string::npos || out->find("no such atom") != std::string::npos)
    return std::nullopt;
  return out;
}

// Returns a "HOME=..." entry for Program::Start's environment, creating the folder first.
std::string SandboxHome(const std::filesystem::path& sandbox) {
  const auto home = sandbox / "home";
  std::filesystem::create_directories(home);
  return "HOME=" + home.string();
}

// Reads all output before reaping, so a tool that never closes stdout blocks here; nonzero exits
// and signal deaths both yield nullopt.
std::optional<std::string> RunTool(const XServer& x, const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t pid = Spawn(argv, EnvironmentFor(x.display()), fds[1]);
  close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// xdotool prints one decimal window id per line; a failed search, which also covers no match,
// gives an empty list.
std::vector<unsigned long> WindowsOf(const XServer& x, pid_t pid) {
  std::vector<unsigned long> ids;
  const auto out = RunTool(x, {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
  if (!out) return ids;
  std::istringstream in(*out);
  unsigned long id;
  while (in >> id) ids.push_back(id);
  return ids;
}

// Only a visible window of exactly the given width and height is accepted, polled every 50 ms.
std::optional<unsigned long> WaitForWindow(const XServer& x, pid_t pid, int width, int height,
                                           std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    for (unsigned long id : WindowsOf(x, pid))
      if (auto g = WindowGeometry(x, id); g && g->width == width && g->height == height) return id;
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

// A failed xwininfo, for example for a destroyed window, counts as off screen just like any map
// state other than IsViewable.
bool WaitUntilOffScreen(const XServer& x, unsigned long id, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    const auto out = RunTool(x, {"xwininfo", "-id", std::to_string(id)});
    if (!out || out->find("IsViewable") == std::string::npos) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// Fails unless all four values were found; the two leading spaces before Width and Height match
// xwininfo's indented lines, and each value is the number after the colon.
std::optional<Geometry> WindowGeometry(const XServer& x, unsigned long id) {
  const auto out = RunTool(x, {"xwininfo", "-id", std::to_string(id)});
  if (!out) return std::nullopt;
  Geometry g;
  int found = 0;
  std::istringstream in(*out);
  std::string line;
  auto value = [](const std::string& l) { return std::atoi(l.substr(l.find(':') + 1).c_str()); };
  while (std::getline(in, line)) {
    if (line.find("Absolute upper-left X:") != std::string::npos) g.x = value(line), ++found;
    if (line.find("Absolute upper-left Y:") != std::string::npos) g.y = value(line), ++found;
    if (line.find("  Width:") != std::string::npos) g.width = value(line), ++found;
    if (line.find("  Height:") != std::string::npos) g.height = value(line), ++found;
  }
  if (found != 4) return std::nullopt;
  return g;
}

// Returns the last geometry read even when it never matched, so callers can report the actual
// values; nullopt means no read succeeded.
std::optional<Geometry> WaitForGeometry(const XServer& x, unsigned long id, const Geometry& expected,
                                        std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::optional<Geometry> last;
  while (std::chrono::steady_clock::now() < end) {
    last = WindowGeometry(x, id);
    if (last && *last == expected) break;
    std::this_thread::sleep_for(50ms);
  }
  return last;
}

void MoveTo(const XServer& x, Point at) {
  // Not --sync: it waits for a motion that never comes when the pointer is
  // there already.
  RunTool(x, {"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y)});
  // A short pause lets the pointer motion reach clients before the next action.
  std::this_thread::sleep_for(30ms);
}

// The extra 50 ms after moving lets the window see the pointer arrive before the press.
void Click(const XServer& x, Point at, int button) {
  MoveTo(x, at);
  std::this_thread::sleep_for(50ms);
  RunTool(x, {"xdotool", "click", std::to_string(button)});
}

// Intermediate points use integer steps; from x = 0 to 100 with 4 steps gives 25, 50, 75, 100, so
// the last move lands exactly on `to`, and steps must be above zero. The button stays down while
// `followed` is polled for up to 50 × 100 ms = 5 s.
void Drag(const XServer& x, Point from, Point to, int steps, const std::function<bool()>& followed) {
  MoveTo(x, from);
  std::this_thread::sleep_for(50ms);
  RunTool(x, {"xdotool", "mousedown", "1"});
  for (int i = 1; i <= steps; ++i) {
    std::this_thread::sleep_for(40ms);
    RunTool(x, {"xdotool", "mousemove", std::to_string(from.x + (to.x - from.x) * i / steps),
                std::to_string(from.y + (to.y - from.y) * i / steps)});
  }
  std::this_thread::sleep_for(80ms);
  if (followed)
    for (int i = 0; i < 50 && !followed(); ++i) std::this_thread::sleep_for(100ms);
  RunTool(x, {"xdotool", "mouseup", "1"});
}

void Key(const XServer& x, const std::string& name) { RunTool(x, {"xdotool", "key", name}); }

// ImageMagick's import captures the whole root window into the given PNG.
bool Screenshot(const XServer& x, const std::filesystem::path& png) {
  return RunTool(x, {"import", "-window", "root", png.string()}).has_value();
}

// Coordinates outside the image give nullopt; only the first three channels are read, so an alpha
// channel is ignored.
std::optional<Rgb> PixelAt(const std::filesystem::path& png, int x, int y) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
  if (!pixbuf) return std::nullopt;
  std::optional<Rgb> rgb;
  if (x >= 0 && y >= 0 && x < gdk_pixbuf_get_width(pixbuf) && y < gdk_pixbuf_get_height(pixbuf)) {
    const guchar* p = gdk_pixbuf_read_pixels(pixbuf) + static_cast<std::size_t>(y) * gdk_pixbuf_get_rowstride(pixbuf) +
                      static_cast<std::size_t>(x) * gdk_pixbuf_get_n_channels(pixbuf);
    rgb = Rgb{p[0], p[1], p[2]};
  }
  g_object_unref(pixbuf);
  return rgb;
}

// The per-test folder is created if missing, parents included.
std::filesystem::path OutputDir(const std::string& test_name) {
  std::filesystem::path dir = std::filesystem::path(KAVRO_E2E_OUTPUT_ROOT) / test_name;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace kavro::e2e
