/*
 * Exercises shortcut creation against a sandboxed home, where the desktop shortcut lands in
 * ~/Desktop and the quick-launch one in ~/.local/share/applications as a .desktop entry. Each test
 * points the module path and command line at a fixed executable, then calls the installer or the
 * single-shortcut helpers and checks the files that appear. Shell-execute requests are captured as
 * "verb file" strings, so pinning shows up as a "taskbarpin" request. The fixture's teardown also
 * checks that every path, failing ones included, leaves COM uninitialized and no shell-link object
 * alive.
 */
#include "desktop/shortcuts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "desktop/module_paths.h"
#include "platform/core/module_path.h"
#include "platform/core/utf.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/module.h"
#include "platform/shell/sandbox_home.h"
#include "platform/shell/shell_execute.h"
#include "platform/shell/shell_link.h"
#include "platform/shell/version.h"
#include "settings/settings_record.h"

using namespace kavro::platform;
using kavro::testing::ReadFile;
using kavro::testing::SandboxHome;

namespace {

// The folder holds a space, so the Exec line must quote the path for it to split back into one
// word, and the Path key must keep "/opt/my games/" whole.
constexpr char16_t kExecutable[] = u"/opt/my games/kavro";

class ShortcutsTest : public ::testing::Test {
 protected:
  // ModulePaths caches the split path, so Reset must follow the override or the next accessor
  // would still return the previous executable's pieces.
  void SetUp() override {
    SetModulePathOverride(kExecutable);
    ModulePaths::Reset();
    SetCommandLineOverride(u"\"/opt/my games/kavro\"");
    // The settings record and the attempt counter are globals shared with the code under test, so
    // each test starts from an empty name and a count of zero.
    LauncherSettings = {};
    shortcutsAttempted = 0;
    desktop = home.MakeDir("Desktop");
    // Only the path is set here: the quick-launch folder is not created, so tests can see whether
    // the installer makes it.
    applications = home.root() / ".local/share/applications";
    SetShellExecuteObserver([this](const std::u16string& verb, const std::u16string& file) {
      requests.push_back(ToUtf8(verb) + " " + ToUtf8(file));
    });
  }
  // Overrides and fault injections are global, so they are undone even after a failed test; the
  // two final checks catch any path that leaves COM initialized or a shell-link object unreleased.
  void TearDown() override {
    SetShellExecuteObserver(nullptr);
    SetShellLinkFaults({});
    SetReportedVersion({});
    ClearCommandLineOverride();
    SetModulePathOverride({});
    ModulePaths::Reset();
    EXPECT_EQ(ComInitializationDepth(), 0);
    EXPECT_EQ(LiveShellLinkObjects(), 0);
  }

  // Returns the sorted file names of a folder, or an empty list if the folder is missing, so
  // comparisons do not depend on directory order.
  std::vector<std::string> Entries(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  SandboxHome home;
  std::filesystem::path desktop;
  std::filesystem::path applications;
  std::vector<std::string> requests;
};

}  // namespace

// An empty shortcut name falls back to the executable's base name "kavro". The word "noshortcut"
// is matched case-sensitively anywhere in the command line, even inside another word or the
// program's path. The name "no" suppresses shortcuts only as an exact match: "No" and "no " still
// produce entries.
TEST_F(ShortcutsTest, CommandLineWordAndShortcutNameDecideWhetherAndHowShortcutsAreMade) {
  struct Case {
    std::u16string command_line;
    std::u16string name;
    std::vector<std::string> expected;  // the same in both folders
  } cases[] = {
      {u"kavro", u"", {"kavro.desktop"}},
      {u"kavro", u"快玩 Online", {"快玩 Online.desktop"}},
      {u"kavro -xnoshortcutx", u"", {}},    // inside a longer word
      {u"/opt/noshortcut/kavro", u"", {}},  // even in the program's path
      {u"kavro NoShortcut", u"", {"kavro.desktop"}},
      {u"kavro", u"no", {}},
      {u"kavro", u"No", {"No.desktop"}},
      {u"kavro", u"no ", {"no .desktop"}},
  };
  // Both folders are rebuilt for every case so each case's entries are judged alone.
  for (const auto& c : cases) {
    std::filesystem::remove_all(desktop);
    std::filesystem::create_directory(desktop);
    std::filesystem::remove_all(applications);
    SetCommandLineOverride(c.command_line);
    LauncherSettings.shortCutName = c.name;
    shortcutsAttempted = 0;
    InstallShortcuts();
    // The counter rises once per call even when no shortcut is made.
    EXPECT_EQ(shortcutsAttempted, 1);
    EXPECT_EQ(Entries(desktop), c.expected) << ToUtf8(c.command_line) << " / " << ToUtf8(c.name);
    EXPECT_EQ(Entries(applications), c.expected) << ToUtf8(c.command_line) << " / " << ToUtf8(c.name);
  }
}

// Checks the entry's keys and that it carries execute permission for owner, group and others (mask
// 0111), as desktops require for launchers they trust.
TEST_F(ShortcutsTest, TheEntryStartsTheExecutableInItsFolder) {
  InstallShortcuts();
  for (const auto& folder : {desktop, applications}) {
    const auto path = folder / "kavro.desktop";
    const auto entry = DesktopEntry::Parse(ReadFile(path));
    ASSERT_TRUE(entry) << path;
    EXPECT_EQ(entry->String("Type"), "Application");
    EXPECT_EQ(entry->String("Name"), "kavro");
    EXPECT_EQ(SplitExec(*entry->String("Exec")), std::vector<std::string>{"/opt/my games/kavro"});
    EXPECT_EQ(entry->String("Path"), "/opt/my games/");  // the folder keeps its trailing separator
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0111, 0111u);
  }
}

// A file or a folder already named kavro.desktop counts as success: it is neither overwritten nor
// removed, and no pin request is made, while the quick-launch entry is still written.
TEST_F(ShortcutsTest, AnExistingDesktopEntryOrFolderIsLeftAloneAndNotPinned) {
  SetReportedVersion({6, 1, 7601});  // a version that pins new shortcuts
  for (bool as_folder : {false, true}) {
    std::filesystem::remove_all(desktop / "kavro.desktop");
    if (as_folder) {
      std::filesystem::create_directory(desktop / "kavro.desktop");
    } else {
      home.WriteFile("Desktop/kavro.desktop", "the user's own");
    }
    std::filesystem::remove_all(applications);
    requests.clear();
    EXPECT_TRUE(CreateDesktopShortcut(u"kavro", kExecutable, u"/opt/my games/"));
    if (!as_folder) {
      EXPECT_EQ(ReadFile(desktop / "kavro.desktop"), "the user's own");
    }
    EXPECT_EQ(std::filesystem::is_directory(desktop / "kavro.desktop"), as_folder);
    EXPECT_TRUE(CreateQuickLaunchShortcut(u"kavro", kExecutable, u"/opt/my games/"));
    EXPECT_TRUE(std::filesystem::exists(applications / "kavro.desktop"));
    EXPECT_TRUE(requests.empty());
  }
}

// Only a newly written desktop entry is pinned, and only when the reported major version is below
// 10: majors 5 and 6 produce one "taskbarpin" request each, 10 and 11 none.
TEST_F(ShortcutsTest, ANewDesktopShortcutIsPinnedOnlyBelowVersionTen) {
  struct Case {
    DWORD major;
    bool pinned;
  } cases[] = {{5, true}, {6, true}, {10, false}, {11, false}};
  for (const auto& c : cases) {
    std::filesystem::remove(desktop / "kavro.desktop");
    requests.clear();
    SetReportedVersion({c.major, 0, 0});
    EXPECT_TRUE(CreateDesktopShortcut(u"kavro", kExecutable, u"/opt/my games/"));
    const std::vector<std::string> expected =
        c.pinned ? std::vector<std::string>{"taskbarpin " + (desktop / "kavro.desktop").string()}
                 : std::vector<std::string>{};
    EXPECT_EQ(requests, expected) << c.major;
  }
}

// After the second run the stale quick-launch file has been replaced by a parseable entry, while
// the desktop entry the user edited stays as it was.
TEST_F(ShortcutsTest, TheQuickLaunchEntryIsRewrittenOnEveryRun) {
  InstallShortcuts();
  home.WriteFile(".local/share/applications/kavro.desktop", "stale");
  home.WriteFile("Desktop/kavro.desktop", "edited by the user");
  shortcutsAttempted = 0;
  InstallShortcuts();
  EXPECT_NE(ReadFile(applications / "kavro.desktop"), "stale");
  EXPECT_TRUE(DesktopEntry::Parse(ReadFile(applications / "kavro.desktop")));
  EXPECT_EQ(ReadFile(desktop / "kavro.desktop"), "edited by the user");
}

// The desktop folder is never created by the installer; its absence only skips the desktop
// shortcut.
TEST_F(ShortcutsTest, FailuresAreReportedAndLeaveNothingBehind) {
  // No desktop folder: no desktop shortcut, the quick-launch one is still made.
  std::filesystem::remove_all(desktop);
  InstallShortcuts();
  EXPECT_FALSE(std::filesystem::exists(desktop));
  EXPECT_EQ(Entries(applications), std::vector<std::string>{"kavro.desktop"});
  std::filesystem::create_directory(desktop);

  struct Case {
    const char* what;
    ShellLinkFaults faults;
  } cases[] = {
      {"COM does not start", {.initialize = true}},
      {"no shell-link object", {.create = true}},
      {"no persist interface", {.persist_query = true}},
  };
  // Each fault makes both the low-level call and the desktop helper return false, and the COM and
  // object counters return to zero after each, so every failure path releases what it acquired.
  for (const auto& c : cases) {
    SetShellLinkFaults(c.faults);
    EXPECT_FALSE(CreateShellLink(desktop.u16string().c_str(), u"faulty", kExecutable, u"/opt/")) << c.what;
    EXPECT_FALSE(CreateDesktopShortcut(u"faulty", kExecutable, u"/opt/")) << c.what;
    EXPECT_EQ(ComInitializationDepth(), 0) << c.what;
    EXPECT_EQ(LiveShellLinkObjects(), 0) << c.what;
  }
  SetShellLinkFaults({});
  EXPECT_TRUE(Entries(desktop).empty());

  // A name that would lead out of the folder is refused.
  EXPECT_FALSE(CreateShellLink(desktop.u16string().c_str(), u"../escape", kExecutable, u"/opt/"));
  EXPECT_FALSE(std::filesystem::exists(home.root() / "escape.desktop"));
}

// Worked example: deep is root, "/", 100 letters, "/" and room letters, so its length is root +
// 102 + (250 - root - 102) = 250; adding "/applications" (13 characters) gives 263, past the 260
// limit checked below.
TEST_F(ShortcutsTest, PathsOfMaxPathOrMoreAreNeverUsed) {
  // A data home so deep that the launchers folder does not fit MAX_PATH.
  const std::size_t room = 250 - home.root().string().size() - 2 - 100;
  const auto deep = home.MakeDir(std::string(100, 'a') + "/" + std::string(room, 'b'));
  setenv("XDG_DATA_HOME", deep.c_str(), 1);
  ASSERT_LT(deep.string().size(), 260u);
  ASSERT_GE(deep.string().size() + 13, 260u);
  EXPECT_FALSE(CreateQuickLaunchShortcut(u"kavro", kExecutable, u"/opt/"));
  EXPECT_TRUE(Entries(deep / "applications").empty());

  // FileExists does not search for a path that long, even when it is there.
  const auto long_file = deep / "applications" / "x.desktop";
  home.WriteFile(std::filesystem::relative(long_file, home.root()), "x");
  // The file exists on disk, yet FileExists reports false for a path this long; a normal-length
  // folder counts as existing and a missing file does not.
  EXPECT_FALSE(FileExists(long_file.u16string().c_str()));
  EXPECT_TRUE(FileExists((desktop.u16string()).c_str()));
  EXPECT_FALSE(FileExists((desktop / "none.desktop").u16string().c_str()));

  // An executable deeper than the buffer gets no shortcut pointing at a cut path.
  SetModulePathOverride(u"/opt/" + std::u16string(300, u'k'));
  ModulePaths::Reset();
  InstallShortcuts();
  EXPECT_TRUE(Entries(desktop).empty());
  EXPECT_TRUE(Entries(applications).empty());
}
