// The real client end to end: a copy stamped by the operators' tool for the
// demo site, on an X server of the test's own, with HOME and the XDG folders in
// a sandbox whose default browser is a recording script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "platform/shell/scratch.h"

#ifndef KAVRO_CLIENT
#define KAVRO_CLIENT ""
#define KAVRO_TAG_TOOL ""
#define KAVRO_DEMO_SITE ""
#endif

namespace kavro::e2e {

// The launcher's size and places, in client coordinates of both windows.
inline constexpr int kLauncherWidth = 1065;
inline constexpr int kLauncherHeight = 655;
inline constexpr Point kCloseButton{kLauncherWidth - 170, 121};
inline constexpr Point kMinimizeCorner{kLauncherWidth - 197, 135};  // bottom-right, inclusive
inline constexpr Point kMinimizeBar{853, 126};                      // the minimise button's own (opaque) pixels
inline constexpr Point kHomeButton{340, 548};
inline constexpr Point kForumButton{482, 548};
inline constexpr Point kServiceButton{624, 548};
inline constexpr Point kPayButton{766, 548};
inline constexpr Point kAccountField{667, 268};     // the login page's account field
inline constexpr Point kPictureOnly{532, 60};       // the picture where the control dialog is see-through
inline constexpr Point kTransparentMargin{12, 12};  // outside the picture's soft edge
inline constexpr char kShortcutName[] = "卡沃传说测试";
inline constexpr char kSpid[] = "e2e7";

class LauncherSession {
 public:
  explicit LauncherSession(const XServer& x) : x_(x) {}

  // Starts the demo site and registers the recording browser; false (with a
  // failure reported) when the site does not come up.
  bool Prepare() {
    site_ = Program::Start(x_, KAVRO_DEMO_SITE, {"--port", "0"});
    const auto address = site_ ? site_->WaitForLine("http://") : std::nullopt;
    EXPECT_TRUE(address) << "the demo site did not start";
    if (!address) return false;
    login_url_ = *address + "login.html";
    record_ = sandbox_ / "browser-argv";
    const auto browser = kavro::testing::WriteRecordingProgram(sandbox_, "bin/recording-browser", record_);
    kavro::testing::RegisterHttpHandler(sandbox_, "recording-browser", "\"" + browser.string() + "\" %u");
    return true;
  }

  // A copy of the client stamped for the demo site's login page (with a
  // query of the test's choosing).
  std::filesystem::path Stamped(const std::string& name = "kavro-e2e", const std::string& query = "") {
    const auto out = sandbox_ / name;
    const auto done = RunTool(x_, {KAVRO_TAG_TOOL, "stamp", "--url", login_url_ + query, "--spid", kSpid, "--shortcut",
                                   kShortcutName, KAVRO_CLIENT, out.string()});
    EXPECT_TRUE(done) << "kavro-tag stamp failed";
    return out;
  }

  // An unstamped copy under a name of the test's choosing.
  std::filesystem::path Unstamped(const std::string& name = "kavro-plain") {
    const auto out = sandbox_ / name;
    std::filesystem::copy_file(KAVRO_CLIENT, out, std::filesystem::copy_options::overwrite_existing);
    return out;
  }

  // Starts the client with its standard error joined to its output, so that
  // its timing lines can be waited for; true once both launcher windows are
  // on the display and `settle` has passed (a desktop window manager takes
  // new windows into its frames meanwhile).
  bool Launch(const std::filesystem::path& client, const std::vector<std::string>& args = {},
              std::chrono::milliseconds settle = 500ms) {
    std::vector<std::string> argv = {"-c", "exec \"$0\" \"$@\" 2>&1", client.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    app_ = Program::Start(
        x_, "/bin/sh", argv,
        {SandboxHome(sandbox_.root()), "XDG_DATA_HOME=" + (sandbox_ / "data").string(),
         "XDG_CONFIG_HOME=" + (sandbox_ / "config").string(), "XDG_CACHE_HOME=" + (sandbox_ / "cache").string(),
         "XDG_CURRENT_DESKTOP=", "KAVRO_TRACE_TIMING=1"});
    if (!app_) return false;
    if (!WaitForWindow(x_, app_->pid(), kLauncherWidth, kLauncherHeight, 20s)) return false;
    for (int i = 0; i < 50 && Windows().size() < 2; ++i) std::this_thread::sleep_for(100ms);
    const auto windows = Windows();
    if (windows.size() != 2) return false;
    const auto g = WindowGeometry(x_, windows[0]);
    if (!g) return false;
    origin_ = {g->x, g->y};
    std::this_thread::sleep_for(settle);
    return true;
  }

  // The launcher's windows on the display (mapped, of the launcher's size).
  std::vector<unsigned long> Windows() const {
    std::vector<unsigned long> out;
    for (unsigned long id : WindowsOf(x_, app_->pid())) {
      const auto g = WindowGeometry(x_, id);
      if (g && g->width == kLauncherWidth && g->height == kLauncherHeight) out.push_back(id);
    }
    return out;
  }

  Point At(Point p) const { return {origin_.x + p.x, origin_.y + p.y}; }
  Point origin() const { return origin_; }
  void MovedTo(Point origin) { origin_ = origin; }

  // What the recording browser was started with, once it was.
  std::optional<std::vector<std::string>> BrowserArguments() {
    auto lines = kavro::testing::AwaitRecord(record_);
    std::filesystem::remove(record_);
    return lines;
  }

  void ExpectClosesWithZero() {
    Click(x_, At(kCloseButton));
    EXPECT_EQ(app_->Wait(15s), 0);
  }

  Program& app() { return *app_; }
  kavro::testing::ScratchDir& sandbox() { return sandbox_; }
  const std::string& login_url() const { return login_url_; }

 private:
  const XServer& x_;
  kavro::testing::ScratchDir sandbox_;
  std::filesystem::path record_;
  std::unique_ptr<Program> site_;
  std::unique_ptr<Program> app_;
  std::string login_url_;
  Point origin_;
};

}  // namespace kavro::e2e
