// Each scenario runs in a child process of its own: the desktop's
// associations are read through GIO, which takes the XDG folders from the
// environment once per process, and the command cache lives for a process.
#include "desktop/default_browser.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/core/utf.h"
#include "platform/shell/registry.h"
#include "platform/shell/scratch.h"
#include "platform/shell/shell_execute.h"

namespace {

using kavro::platform::FromUtf8;
using kavro::testing::AwaitRecord;
using kavro::testing::RunInChild;
using kavro::testing::ScratchDir;

// What a recording browser was started with, as "result|arg1|arg2...".
std::string OpenAndRecord(const ScratchDir& dir, const std::filesystem::path& record, const std::string& address) {
  const bool opened = OpenInDefaultBrowser(FromUtf8(address).c_str());
  std::string out = opened ? "true" : "false";
  if (!opened) return out;
  const auto lines = AwaitRecord(record);
  if (!lines) return out + "|<nothing recorded>";
  for (const auto& line : *lines) out += "|" + line;
  std::filesystem::remove(record);
  (void)dir;
  return out;
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

TEST(OpenInDefaultBrowser, CommandShapesGiveTheRightArguments) {
  const struct {
    const char* what;
    std::string exec_after_program;
    std::string expected;
  } cases[] = {
      // "prog" --sep "%1": cut before the placeholder, the address follows.
      {"quoted placeholder", " --sep %u", "true|--sep|http://example.com/pay?spid=7"},
      // "prog" %1: used whole, the placeholder stays, the address follows.
      {"bare placeholder", " %%1", "true|%1|http://example.com/pay?spid=7"},
      {"no placeholder", " --new-window", "true|--new-window|http://example.com/pay?spid=7"},
  };
  for (const auto& c : cases) {
    const std::string result = RunInChild([&] {
      ScratchDir dir;
      kavro::testing::IsolateDesktop(dir);
      const auto record = dir / "argv";
      const auto browser = kavro::testing::WriteRecordingProgram(dir, "bin/recording browser", record);
      kavro::testing::RegisterHttpHandler(dir, "recording-browser", Quoted(browser) + c.exec_after_program);
      return OpenAndRecord(dir, record, "http://example.com/pay?spid=7");
    });
    EXPECT_EQ(result, c.expected) << c.what;
  }
}

TEST(OpenInDefaultBrowser, EveryAddressArrivesAsOneArgument) {
  const std::string addresses[] = {
      "http://example.com/a page with spaces?q=a b",
      "http://example.com/--kiosk -new-instance",
      "http://example.com/\"quoted\"\\path\\",
      "http://example.com/tab\there",
      " -leading-space",
  };
  for (const auto& address : addresses) {
    const std::string result = RunInChild([&] {
      ScratchDir dir;
      kavro::testing::IsolateDesktop(dir);
      const auto record = dir / "argv";
      const auto browser = kavro::testing::WriteRecordingProgram(dir, "browser", record);
      kavro::testing::RegisterHttpHandler(dir, "recording-browser", Quoted(browser) + " %u");
      return OpenAndRecord(dir, record, address);
    });
    EXPECT_EQ(result, "true|" + address);
  }
}

// A page decides some of the addresses; one that begins with "-" is no web
// address but a browser option, and is handed to nobody.
TEST(OpenInDefaultBrowser, AnAddressThatLooksLikeAnOptionStartsNothing) {
  for (const std::string address : {"--kiosk http://evil.example/", "-new-instance", "-", "--"}) {
    const std::string result = RunInChild([&] {
      ScratchDir dir;
      kavro::testing::IsolateDesktop(dir);
      const auto record = dir / "argv";
      const auto browser = kavro::testing::WriteRecordingProgram(dir, "browser", record);
      kavro::testing::RegisterHttpHandler(dir, "recording-browser", Quoted(browser) + " %u");
      std::string handed;
      kavro::platform::SetUriLauncher([&](const std::string& uri) {
        handed += uri;
        return true;
      });
      std::string out = OpenInDefaultBrowser(FromUtf8(address).c_str()) ? "true" : "false";
      usleep(200000);
      if (std::filesystem::exists(record)) out += " browser started";
      if (!handed.empty()) out += " shell got " + handed;
      return out;
    });
    EXPECT_EQ(result, "false") << address;
  }
}

TEST(OpenInDefaultBrowser, CommandIsReadOncePerRun) {
  const std::string result = RunInChild([] {
    ScratchDir dir;
    kavro::testing::IsolateDesktop(dir);
    const auto first = kavro::testing::WriteRecordingProgram(dir, "first", dir / "first.argv");
    const auto second = kavro::testing::WriteRecordingProgram(dir, "second", dir / "second.argv");
    kavro::testing::RegisterHttpHandler(dir, "first-browser", Quoted(first) + " %u");
    std::string out = OpenAndRecord(dir, dir / "first.argv", "http://one.example/");

    // The user picks another default browser; wait until the desktop's
    // association shows it, so that only the cache can explain the result.
    kavro::testing::RegisterHttpHandler(dir, "second-browser", Quoted(second) + " %u");
    bool changed = false;
    for (int i = 0; i < 300 && !changed; ++i) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kHttpOpenCommandKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        WCHAR command[512] = {};
        DWORD size = sizeof(command);
        RegQueryValueExW(key, u"", nullptr, nullptr, reinterpret_cast<LPBYTE>(command), &size);
        RegCloseKey(key);
        changed = std::u16string_view(command).find(u"second") != std::u16string_view::npos;
      }
      if (!changed) usleep(10000);
    }
    out += changed ? " changed " : " unchanged ";
    out += OpenAndRecord(dir, dir / "first.argv", "http://two.example/");
    out += std::filesystem::exists(dir / "second.argv") ? " second ran" : "";
    return out;
  });
  EXPECT_EQ(result, "true|http://one.example/ changed true|http://two.example/");
}

TEST(OpenInDefaultBrowser, WithoutADefaultBrowserTheShellGetsTheAddress) {
  const std::string result = RunInChild([] {
    ScratchDir dir;
    kavro::testing::IsolateDesktop(dir);
    std::string handed;
    kavro::platform::SetUriLauncher([&](const std::string& uri) {
      handed += uri + ";";
      return true;
    });
    const bool opened = OpenInDefaultBrowser(u"http://example.com/home");
    return std::string(opened ? "true" : "false") + " " + handed;
  });
  EXPECT_EQ(result, "false http://example.com/home;");
}

TEST(OpenInDefaultBrowser, FailuresOpenNothingAndReportFalse) {
  const struct {
    const char* what;
    std::string exec;  // %B stands for the recording browser, %X for a file that is no program
    std::string expected;
  } cases[] = {
      // The desktop lists it, but it is no program: the cached command stays.
      {"browser that cannot start", "%X %u", "false false looked-up"},
      // A command longer than the 1024-byte buffer cannot be read: nothing
      // starts, nothing is truncated, and the next call reads again.
      {"command too long", "%B --profile=" + std::string(600, 'p') + " %u", "false false not-looked-up"},
  };
  for (const auto& c : cases) {
    const std::string result = RunInChild([&] {
      ScratchDir dir;
      kavro::testing::IsolateDesktop(dir);
      const auto record = dir / "argv";
      const auto browser = kavro::testing::WriteRecordingProgram(dir, "browser", record);
      std::string exec = c.exec;
      const auto broken = dir.Write("broken",
                                    "\x7f"
                                    "ELF not really");
      chmod(broken.c_str(), 0755);
      if (const auto at = exec.find("%B"); at != std::string::npos) exec.replace(at, 2, Quoted(browser));
      if (const auto at = exec.find("%X"); at != std::string::npos) exec.replace(at, 2, Quoted(broken));
      kavro::testing::RegisterHttpHandler(dir, "browser", exec);
      std::string out = OpenInDefaultBrowser(u"http://a.example/") ? "true" : "false";
      out += OpenInDefaultBrowser(u"http://b.example/") ? " true" : " false";
      out += TheBrowserCommandCache().lookedUp ? " looked-up" : " not-looked-up";
      usleep(100000);
      if (std::filesystem::exists(record)) out += " recorded";
      return out;
    });
    EXPECT_EQ(result, c.expected) << c.what;
  }
}

}  // namespace
