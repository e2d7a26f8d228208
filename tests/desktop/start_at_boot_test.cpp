/*
 * Tests turning start-at-boot on, off and querying it, where the setting is an XDG autostart
 * .desktop entry under a scratch XDG_CONFIG_HOME. The code under test reports each outcome through
 * a message box, which the fixture collects instead of showing, and keeps a global
 * startAtBootEnabled flag that the tests set before and read after each call. The entry's Exec
 * must name the current executable path, so the fixture sets that path through the module-path
 * override and resets the ModulePaths cache whenever it changes.
 */
#include "desktop/start_at_boot.h"

#include <sys/stat.h>

#include <sstream>

#include <gtest/gtest.h>

#include "desktop/module_paths.h"
#include "platform/afx/app_message_box.h"
#include "platform/core/app_identity.h"
#include "platform/core/message_box.h"
#include "platform/core/module_path.h"
#include "platform/core/utf.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/scratch.h"

namespace {

using kavro::testing::ScopedEnv;
using kavro::testing::ScratchDir;

// Texts compared exactly with the boxes shown: the two success texts for enabling and disabling,
// the one shown when the autostart folder cannot be written, and the failures for enabling and for
// disabling.
constexpr char16_t kEnabled[] = u"设置开机启动成功！";
constexpr char16_t kDisabled[] = u"关闭开机启动成功！";
constexpr char16_t kNoRights[] = u"权限不够，请用管理员权限运行程序！";
constexpr char16_t kEnableFailed[] = u"系统参数错误,不能完成开机启动设置！";
constexpr char16_t kDisableFailed[] = u"系统参数错误,不能完成取消开机启动设置！";

class StartAtBoot : public ::testing::Test {
 protected:
  // The executable's folder contains a space; the identity name "kavro" becomes both the box
  // caption and the entry's file name, and draining the shown boxes clears any left by an earlier
  // test.
  void SetUp() override {
    UseExecutable(dir / "games/Kavro Client/kavro.bin");
    kavro::afx::CurrentAppIdentity().name = u"kavro";
    kavro::platform::SetMessageBoxResponder(nullptr);
    kavro::platform::TakeShownMessageBoxes();
    startAtBootEnabled = 0;
  }
  void TearDown() override {
    kavro::platform::SetModulePathOverride(u"");
    ModulePaths::Reset();
  }

  // Records the path for later comparison with the Exec line and resets the cache so the next call
  // sees the new executable.
  void UseExecutable(const std::filesystem::path& path) {
    executable = path;
    kavro::platform::SetModulePathOverride(kavro::platform::FromUtf8(path.string()));
    ModulePaths::Reset();
  }

  // The texts of the boxes shown since the last call; each must be an OK box
  // with the exclamation icon and the application's name as caption.
  std::vector<std::u16string> Shown() {
    std::vector<std::u16string> texts;
    for (const auto& box : kavro::platform::TakeShownMessageBoxes()) {
      EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(box.caption, u"kavro");
      texts.push_back(box.text);
    }
    return texts;
  }

  // Autostart entries live in config/autostart under the scratch XDG_CONFIG_HOME, one file per
  // name plus ".desktop".
  std::filesystem::path Entry(const std::string& name) const { return dir / "config/autostart" / (name + ".desktop"); }

  ScratchDir dir;
  // Declared after dir, which it reads, so members are initialized in that order.
  ScopedEnv config_home{"XDG_CONFIG_HOME", (dir / "config").string()};
  // A system folder that grants no write access must not matter.
  ScopedEnv config_dirs{"XDG_CONFIG_DIRS", "/etc/xdg"};
  std::filesystem::path executable;
};

// The second enable succeeds as well, showing the enabled text again and leaving the flag at 1;
// the entry's Exec splits back into exactly the executable's path.
TEST_F(StartAtBoot, EnablingTwiceWritesARealAutostartEntryAndSucceedsBothTimes) {
  EnableStartAtBoot();
  EnableStartAtBoot();
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{kEnabled, kEnabled}));
  EXPECT_EQ(startAtBootEnabled, 1);

  const auto entry = kavro::platform::DesktopEntry::Parse(kavro::testing::ReadText(Entry("kavro")));
  ASSERT_TRUE(entry);
  const auto exec = kavro::platform::SplitExec(*entry->String("Exec"));
  ASSERT_TRUE(exec);
  EXPECT_EQ(*exec, std::vector<std::string>{executable.string()});
  // Docks tie the started client's windows to this entry.
  EXPECT_EQ(entry->String("StartupWMClass"), std::string(kavro::platform::kDesktopWindowClass));
  // The file is one that desktops accept.
  if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
    // Runs only where the validator is installed; a zero exit means the file passed.
    EXPECT_EQ(std::system(("desktop-file-validate '" + Entry("kavro").string() + "'").c_str()), 0);
  }
}

TEST_F(StartAtBoot, AutostartEntryStartsTheClientAsADesktopSessionWould) {
  if (std::system("command -v gio >/dev/null") != 0) GTEST_SKIP() << "gio tool not installed";
  // The executable lives under a folder with a space and a dollar sign.
  UseExecutable(dir / "games/Kavro $Client/kavro.bin");
  // The recording program stands at the executable's path and writes its arguments to dir/started
  // when run.
  kavro::testing::WriteRecordingProgram(dir, "games/Kavro $Client/kavro.bin", dir / "started");
  EnableStartAtBoot();
  ASSERT_EQ(Shown(), std::vector<std::u16string>{kEnabled});
  // Sessions start autostart entries through the same Desktop Entry loader.
  ASSERT_EQ(std::system(("gio launch '" + Entry("kavro").string() + "'").c_str()), 0);
  // An empty record means the client was started with no arguments at all.
  EXPECT_EQ(kavro::testing::AwaitRecord(dir / "started"), std::vector<std::string>{});
}

// With no entry on disk, disabling shows the disable failure and leaves the flag at whatever value
// it had, 0 or 1.
TEST_F(StartAtBoot, DisablingAMissingValueReportsFailureAndKeepsTheFlag) {
  for (const LONG flag : {0, 1}) {
    startAtBootEnabled = flag;
    DisableStartAtBoot();
    EXPECT_EQ(Shown(), std::vector<std::u16string>{kDisableFailed});
    EXPECT_EQ(startAtBootEnabled, flag);
  }
}

// After a query returns 1 and sets the flag without showing a box, disabling deletes the file,
// shows the disabled text and clears the flag.
TEST_F(StartAtBoot, QueryFindsTheValueOfAnEarlierRunAndDisablingRemovesIt) {
  EnableStartAtBoot();
  Shown();
  startAtBootEnabled = 0;  // a new run

  EXPECT_EQ(QueryStartAtBoot(), 1);
  EXPECT_EQ(startAtBootEnabled, 1);
  EXPECT_TRUE(Shown().empty());

  DisableStartAtBoot();
  EXPECT_EQ(Shown(), std::vector<std::u16string>{kDisabled});
  EXPECT_EQ(startAtBootEnabled, 0);
  EXPECT_FALSE(std::filesystem::exists(Entry("kavro")));
  EXPECT_EQ(QueryStartAtBoot(), 0);
}

// Both enabling and disabling show the access text, and the flag keeps its value in both starting
// states.
TEST_F(StartAtBoot, WithoutWriteAccessBothDirectionsShowTheAccessMessage) {
  // Mode bits with no write permission for anyone: denied even for the
  // superuser, who would otherwise write anywhere.
  const auto folder = dir.MakeDir("config/autostart");
  chmod(folder.c_str(), 0555);
  for (const LONG flag : {0, 1}) {
    startAtBootEnabled = flag;
    EnableStartAtBoot();
    DisableStartAtBoot();
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{kNoRights, kNoRights}));
    EXPECT_EQ(startAtBootEnabled, flag);
  }
  EXPECT_FALSE(std::filesystem::exists(Entry("kavro")));
}

// Each pass drops any X-GNOME-Autostart-enabled line and appends one switch-off key; a query then
// returns 0 even though the flag was 1, and enabling again rewrites the entry so the next query
// returns 1.
TEST_F(StartAtBoot, EntryTheSessionSettingsSwitchedOffReadsAsOffAndEnablingTurnsItOnAgain) {
  for (const char* switched_off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
    EnableStartAtBoot();
    Shown();
    // What the desktop's session settings do to an entry the user unticks.
    const std::string text = kavro::testing::ReadText(Entry("kavro"));
    std::string edited;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("X-GNOME-Autostart-enabled=")) edited += line + "\n";
    }
    dir.Write("config/autostart/kavro.desktop", edited + switched_off + "\n");

    startAtBootEnabled = 1;
    EXPECT_EQ(QueryStartAtBoot(), 0) << switched_off;
    EXPECT_TRUE(Shown().empty());

    EnableStartAtBoot();
    EXPECT_EQ(Shown(), std::vector<std::u16string>{kEnabled});
    EXPECT_EQ(QueryStartAtBoot(), 1) << switched_off;
  }
}

// The entry still names the old path, so after renaming the query finds nothing, disabling fails,
// and the old file stays on disk.
TEST_F(StartAtBoot, RenamedExecutableNeitherFindsNorRemovesTheOldValue) {
  EnableStartAtBoot();
  Shown();
  UseExecutable(dir / "games/Kavro Client/renamed.bin");
  EXPECT_EQ(QueryStartAtBoot(), 0);
  DisableStartAtBoot();
  EXPECT_EQ(Shown(), std::vector<std::u16string>{kDisableFailed});
  EXPECT_TRUE(std::filesystem::exists(Entry("kavro")));
}

// A plain file named config blocks the autostart folder; enabling then shows no box and leaves the
// flag at 0.
TEST_F(StartAtBoot, KeyThatCannotBeOpenedForAnotherReasonChangesNothingSilently) {
  dir.Write("config", "a file where the configuration folder should be");
  startAtBootEnabled = 0;
  EnableStartAtBoot();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(startAtBootEnabled, 0);
}

// The path is over 300 characters; enabling shows the enable failure, keeps the flag at 0, and
// writes no entry.
TEST_F(StartAtBoot, PathTooLongForTheBufferIsNotWrittenCutShort) {
  UseExecutable(dir / (std::string(150, 'd') + "/" + std::string(150, 'f') + ".bin"));
  EnableStartAtBoot();
  EXPECT_EQ(Shown(), std::vector<std::u16string>{kEnableFailed});
  EXPECT_EQ(startAtBootEnabled, 0);
  EXPECT_TRUE(!std::filesystem::exists(dir / "config/autostart") ||
              std::filesystem::is_empty(dir / "config/autostart"));
}

}  // namespace
