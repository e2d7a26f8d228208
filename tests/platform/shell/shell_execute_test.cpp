/*
 * Tests the ShellExecuteW emulation, which turns a verb and a target into a URI and passes it to a
 * launcher. The fixture swaps that launcher for a recorder, so each test can read back what would
 * have been opened and can make the launcher refuse by clearing accept. A result above 32 means
 * success and 32 or below means failure, as in the Windows convention.
 */
#include "platform/shell/shell_execute.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/core/utf.h"
#include "platform/shell/sandbox_home.h"

using namespace kavro::platform;

namespace {

// Installs a recording launcher before each test and removes it afterwards, so no call reaches a
// real desktop handler.
class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures this, so accept is read at launch time and a test can change it between
    // calls.
    SetUriLauncher([this](const std::string& uri) {
      launched.push_back(uri);
      return accept;
    });
  }
  // Clearing the launcher keeps the lambda from outliving the fixture whose members it points
  // into.
  void TearDown() override { SetUriLauncher(nullptr); }

  // ShellExecuteW returns its status as an HINSTANCE, so it is cast to an integer before comparing
  // with 32.
  static INT_PTR Code(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result); }

  std::vector<std::string> launched;
  bool accept = true;
};

}  // namespace

TEST_F(ShellExecuteTest, DefaultVerbHandsAddressesAndExistingPathsToTheDesktop) {
  kavro::testing::SandboxHome home;
  home.WriteFile("page one.html", "<p>");
  // The file name holds a space, which the expected file URI writes as %20 after the home's plain
  // path.
  const std::u16string file = FromUtf8((home.root() / "page one.html").string());
  struct Case {
    LPCWSTR verb;
    std::u16string target;
    std::string expected_uri;
  } cases[] = {
      {nullptr, u"http://127.0.0.1:8080/url.php?url=pay&spid=7", "http://127.0.0.1:8080/url.php?url=pay&spid=7"},
      {u"open", u"https://kavro.example/", "https://kavro.example/"},
      {u"open", file, "file://" + (home.root() / "page%20one.html").string()},
  };
  // The recorder is emptied before each case, so every case expects exactly one URI.
  for (const auto& c : cases) {
    launched.clear();
    EXPECT_GT(Code(ShellExecuteW(nullptr, c.verb, c.target.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), 32);
    EXPECT_EQ(launched, std::vector<std::string>{c.expected_uri});
  }
}

// Verbs other than the default or open give SE_ERR_NOASSOC, and a missing, relative, empty or null
// target gives SE_ERR_FNF, all without calling the launcher.
TEST_F(ShellExecuteTest, FailuresReturnThirtyTwoOrBelowAndLaunchNothing) {
  struct Case {
    LPCWSTR verb;
    LPCWSTR target;
    INT_PTR expected;
  } cases[] = {
      {u"taskbarpin", u"/home/user/Desktop/kavro.desktop", SE_ERR_NOASSOC},
      {u"edit", u"http://kavro.example/", SE_ERR_NOASSOC},
      {nullptr, u"/no/such/file", SE_ERR_FNF},
      {nullptr, u"relative/path", SE_ERR_FNF},
      {nullptr, u"", SE_ERR_FNF},
      {nullptr, nullptr, SE_ERR_FNF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Code(ShellExecuteW(nullptr, c.verb, c.target, nullptr, nullptr, SW_SHOWNORMAL)), c.expected);
  }
  EXPECT_TRUE(launched.empty());

  accept = false;  // no handler for the address
  // An address with an unknown scheme is still offered to the launcher, so launched grows to one,
  // but the launcher's refusal comes back as a failure code.
  EXPECT_LE(Code(ShellExecuteW(nullptr, nullptr, u"gopher://x/", nullptr, nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_EQ(launched.size(), 1u);
}
