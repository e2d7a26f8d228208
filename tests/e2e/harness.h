// End-to-end test harness: a real program on an X server of the test's own,
// driven with real X input and looked at through real screenshots.
//
//   kavro::e2e::XServer x;                          // Xvfb on a free display
//   auto app = kavro::e2e::Program::Start(x, path, {"--flag"});
//   auto id = kavro::e2e::WaitForWindow(x, app->pid(), 480, 320);
//   kavro::e2e::Drag(x, {100, 20}, {300, 120});
//   app->WaitForLine("MOVED");
//   kavro::e2e::Screenshot(x, "shot.png");
//   auto pixel = kavro::e2e::PixelAt("shot.png", 10, 10);
//
// Every test starts its own server, so tests can run in parallel; nothing
// here relies on DISPLAY being set.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kavro::e2e {

using namespace std::chrono_literals;

// An Xvfb server on the first free display number (Xvfb picks it and tells
// us through -displayfd), 24-bit with the composite extension, so windows can
// have an alpha visual. Stopped by the destructor.
class XServer {
 public:
  explicit XServer(int width = 1920, int height = 1080);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  int width_;
  int height_;
};

// A program started on the server with its standard output read line by
// line in the background. Killed by the destructor if it is still running.
class Program {
 public:
  // `env`: "NAME=value" entries added to (or replacing in) the test's own
  // environment, e.g. XDG folders of a sandbox.
  static std::unique_ptr<Program> Start(const XServer& x, const std::filesystem::path& program,
                                        const std::vector<std::string>& args = {},
                                        const std::vector<std::string>& env = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }
  // The first line (after those already taken) that starts with `prefix`;
  // lines before it are skipped. Nothing within the timeout: nullopt.
  std::optional<std::string> WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout = 10s);
  std::vector<std::string> AllLines();
  // Waits for the program to end; its exit status, or nullopt on timeout.
  std::optional<int> Wait(std::chrono::milliseconds timeout = 10s);

 private:
  Program() = default;
  void ReadOutput(int fd);

  pid_t pid_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;
  bool closed_ = false;
  std::optional<int> status_;
};

struct Point {
  int x = 0;
  int y = 0;
};

struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A desktop window manager of the test's own on the server, as a user's
// desktop always has one: "xfwm4" (compositing) or "openbox" (not). Returns
// once it manages windows (and, for xfwm4, composites them); null when it
// did not come up.
std::unique_ptr<Program> StartWindowManager(const XServer& x, const std::string& name);
// Whether a compositing manager runs on the server.
bool IsComposited(const XServer& x);

// The "HOME=" entry for a program started in a sandbox: `sandbox`/home,
// made first, as a user's home always exists. Without a session bus, each
// process that needs one starts one (D-Bus autolaunch), and that step, unable
// to record the bus in a missing home, stops the bus again and stalls the
// program for seconds, every time.
std::string SandboxHome(const std::filesystem::path& sandbox);

// Runs a tool on the server (DISPLAY set) and returns its standard output,
// or nullopt when it fails.
std::optional<std::string> RunTool(const XServer& x, const std::vector<std::string>& argv);

// Visible windows of a process (xdotool search --pid).
std::vector<unsigned long> WindowsOf(const XServer& x, pid_t pid);
// Waits for a visible window of the process with exactly this size.
std::optional<unsigned long> WaitForWindow(const XServer& x, pid_t pid, int width, int height,
                                           std::chrono::milliseconds timeout = 10s);
// Properties of a window as xprop prints them ("NAME(TYPE) = value"), or
// nullopt when the window has none of that name.
std::optional<std::string> WindowProperty(const XServer& x, unsigned long id, const std::string& name);

// Waits until the window is no longer on the screen (unmapped or gone), as a
// message box is once its answer has ended its loop.
bool WaitUntilOffScreen(const XServer& x, unsigned long id, std::chrono::milliseconds timeout = 5s);

// Absolute position and size (xwininfo -id).
std::optional<Geometry> WindowGeometry(const XServer& x, unsigned long id);
// Waits until the window's geometry is `expected`; the last one seen.
std::optional<Geometry> WaitForGeometry(const XServer& x, unsigned long id, const Geometry& expected,
                                        std::chrono::milliseconds timeout = 5s);

// Real X input through XTEST.
void MoveTo(const XServer& x, Point at);
void Click(const XServer& x, Point at, int button = 1);
// Press at `from`, move there in `steps` steps, release at `to`. With
// `followed`, the button stays down at `to` until it holds (up to 5 s), as a
// person holds it until the window has caught up with the pointer.
void Drag(const XServer& x, Point from, Point to, int steps = 8, const std::function<bool()>& followed = nullptr);
void Key(const XServer& x, const std::string& name);  // xdotool key names: Return, Escape, m

// The whole screen as a PNG (import -window root).
bool Screenshot(const XServer& x, const std::filesystem::path& png);
// A pixel of a PNG file; nullopt when the file cannot be read or the point is
// outside it.
std::optional<Rgb> PixelAt(const std::filesystem::path& png, int x, int y);

// A folder for a test's files (screenshots), under the build tree's
// Testing/e2e, kept after the test so its pictures can be looked at.
std::filesystem::path OutputDir(const std::string& test_name);

}  // namespace kavro::e2e
