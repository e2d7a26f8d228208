/*
 * Tests a registry shim. Values of the HKLM Run key become freedesktop autostart entries, one
 * .desktop file per value name in the config home's autostart folder. Writing creates the entry,
 * reading turns its Exec back into a command line, deleting removes the file, and write access
 * follows the folder's mode bits. Further tests cover CommandLineFromExec, which converts Exec
 * lines into Windows command lines with "%1", and HKCU keys stored as files that compare names
 * without case.
 */
#include "platform/shell/registry.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/core/utf.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/registry_key.h"
#include "scratch.h"

namespace {

using kavro::testing::ReadText;
using kavro::testing::ScopedEnv;
using kavro::testing::ScratchDir;

constexpr WCHAR kRun[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// REG_SZ sizes are in bytes and include the terminator, at 2 bytes per unit: "/usr/bin/kavro" is
// 14 units, so 30 bytes.
LSTATUS SetString(HKEY key, LPCWSTR name, std::u16string_view text) {
  const std::u16string data(text);
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>((data.size() + 1) * 2));
}

std::optional<std::u16string> QueryString(HKEY key, LPCWSTR name) {
  DWORD size = 0;
  // The first call, with no buffer, asks only for the size, and the second reads the value into a
  // buffer of that size.
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  std::u16string data(size / 2, u'\0');
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(data.data()), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Building the string from c_str drops the terminator and anything after the first NUL.
  return std::u16string(data.c_str());
}

// Members are initialized in declaration order, so dir must come before the ScopedEnvs that use
// it. XDG_CONFIG_HOME points into the scratch folder, so entries land in dir/config/autostart, and
// both variables are restored afterwards.
class RunKey : public ::testing::Test {
 protected:
  ScratchDir dir;
  ScopedEnv config_home{"XDG_CONFIG_HOME", (dir / "config").string()};
  // The system's folders are the administrator's: never used.
  ScopedEnv config_dirs{"XDG_CONFIG_DIRS", (dir / "xdg").string() + ":/etc/xdg"};
  std::filesystem::path autostart = dir / "config/autostart";
};

TEST_F(RunKey, ValueIsAValidAutostartEntryThatReadsBack) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_WRITE | KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  // A path with spaces, a quote, a dollar and a percent sign: the entry must
  // run exactly this file.
  const std::filesystem::path program = dir.Write("My Games/k\"a$v%ro", "");
  const std::u16string path(program.u16string());
  ASSERT_EQ(SetString(key, u"kavro", path), ERROR_SUCCESS);

  const std::string text = ReadText(autostart / "kavro.desktop");
  const auto entry = kavro::platform::DesktopEntry::Parse(text);
  ASSERT_TRUE(entry) << text;
  EXPECT_EQ(entry->String("Type"), "Application");
  EXPECT_EQ(entry->String("Name"), "kavro");
  // SplitExec undoes the Exec quoting, and the single argument, with its field codes stripped,
  // must be exactly the program's path.
  const auto exec = kavro::platform::SplitExec(*entry->String("Exec"));
  ASSERT_TRUE(exec && exec->size() == 1) << text;
  EXPECT_EQ(kavro::platform::StripFieldCodes((*exec)[0]), program.string());

  // Reading the value back gives the very string that was written.
  EXPECT_EQ(QueryString(key, u"kavro"), path);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RunKey, CommandsBecomeExecArgumentsAsTheyWouldRun) {
  const struct {
    std::u16string command;
    std::vector<std::string> exec;
    std::u16string read_back;
  } cases[] = {
      // An unquoted path, spaces and all, names one program even before it exists.
      {u"/opt/No Such Dir/kavro", {"/opt/No Such Dir/kavro"}, u"/opt/No Such Dir/kavro"},
      // The longest leading piece that is a file is the program.
      {u"/bin/sh -c \"exit 0\"", {"/bin/sh", "-c", "exit 0"}, u"/bin/sh -c \"exit 0\""},
      {u"\"/opt/a b/run\" --tray", {"/opt/a b/run", "--tray"}, u"\"/opt/a b/run\" --tray"},
  };
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  for (const auto& c : cases) {
    // The same value name is overwritten in each case, which rewrites entry.desktop.
    ASSERT_EQ(SetString(key, u"entry", c.command), ERROR_SUCCESS);
    const auto entry = kavro::platform::DesktopEntry::Parse(ReadText(autostart / "entry.desktop"));
    ASSERT_TRUE(entry);
    auto exec = kavro::platform::SplitExec(*entry->String("Exec"));
    ASSERT_TRUE(exec);
    // Field codes are stripped before comparison, since the expected arguments hold none.
    for (auto& arg : *exec) arg = kavro::platform::StripFieldCodes(arg);
    EXPECT_EQ(*exec, c.exec);
    EXPECT_EQ(QueryString(key, u"entry"), c.read_back);
  }
  RegCloseKey(key);
}

TEST_F(RunKey, DeletingTwiceFailsTheSecondTime) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_WRITE, &key), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, u"kavro", u"/usr/bin/kavro"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"kavro"), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(autostart / "kavro.desktop"));
  // The file is already gone, so the second delete reports ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(RegDeleteValueW(key, u"kavro"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RunKey, WriteAccessFollowsTheFolderModeBitsEvenForTheSuperuser) {
  const struct {
    const char* what;
    std::string existing;  // made with the mode below; the autostart folder may lie beneath
    mode_t mode;
    LSTATUS expected;
  } cases[] = {
      {"writable autostart folder", "config/autostart", 0755, ERROR_SUCCESS},
      {"read-only autostart folder", "config/autostart", 0555, ERROR_ACCESS_DENIED},
      {"missing folder under a writable parent", "config", 0755, ERROR_SUCCESS},
      {"missing folder under a read-only parent", "config", 0555, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh config folder, and only the folder named in the case is
    // created with the case's mode.
    std::filesystem::remove_all(dir / "config");
    const auto folder = dir.MakeDir(c.existing);
    chmod(folder.c_str(), c.mode);
    HKEY key = nullptr;
    // A KEY_WRITE open checks the autostart folder's mode bits, or those of its parent when the
    // folder is missing.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_WRITE, &key), c.expected) << c.what;
    if (key) {
      EXPECT_EQ(SetString(key, u"kavro", u"/usr/bin/kavro"), ERROR_SUCCESS) << c.what;
      EXPECT_TRUE(std::filesystem::exists(autostart / "kavro.desktop")) << c.what;
      RegCloseKey(key);
    }
    // Reading never needs write access.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS) << c.what;
    RegCloseKey(key);
    // Write permission is restored so that the next case's remove_all can succeed.
    chmod(folder.c_str(), 0755);
  }
}

TEST_F(RunKey, KeyOpenedForReadingRefusesWrites) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  EXPECT_EQ(SetString(key, u"kavro", u"/usr/bin/kavro"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(key, u"kavro"), ERROR_ACCESS_DENIED);
  // Refused writes and deletes leave no autostart folder behind.
  EXPECT_FALSE(std::filesystem::exists(autostart));
  RegCloseKey(key);
}

TEST_F(RunKey, QueryNeverWritesPastTheOfferedSize) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // 305 units plus a terminator need 612 bytes, more than the 520 offered.
  const std::u16string path = u"/opt/" + std::u16string(300, u'x');
  ASSERT_EQ(SetString(key, u"long", path), ERROR_SUCCESS);

  std::vector<BYTE> buffer(520 + 16, 0xAB);
  DWORD size = 520;
  // The call fails with ERROR_MORE_DATA and sets size to the bytes needed.
  EXPECT_EQ(RegQueryValueExW(key, u"long", nullptr, nullptr, buffer.data(), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, (path.size() + 1) * 2);
  // No byte changes, including the 16 guard bytes past the offered 520.
  for (std::size_t i = 0; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAB) << i;

  // QueryString asks for the size first, so the full value still reads back.
  EXPECT_EQ(QueryString(key, u"long"), path);
  EXPECT_EQ(QueryString(key, u"absent"), std::nullopt);
  RegCloseKey(key);
}

TEST_F(RunKey, EntriesReadAsTheSessionWouldStartThem) {
  const struct {
    const char* name;
    std::string keys;
    std::optional<std::u16string> value;
  } cases[] = {
      {"tool", "Type=Application\nExec=\"/opt/a b/tool\" --tray %U\n", u"\"/opt/a b/tool\" --tray"},
      {"on", "Exec=/bin/true\nX-GNOME-Autostart-enabled=true\n", u"/bin/true"},
      // What the desktop's session settings write to turn an entry off.
      {"hidden", "Exec=/bin/true\nHidden=true\n", std::nullopt},
      {"switched-off", "Exec=/bin/true\nX-GNOME-Autostart-enabled=false\n", std::nullopt},
      {"no-command", "Type=Application\n", std::nullopt},
  };
  // Each case becomes an autostart file with a [Desktop Entry] header and the case's keys.
  for (const auto& c : cases)
    dir.Write(std::string("config/autostart/") + c.name + ".desktop", "[Desktop Entry]\n" + c.keys);
  // The same name in a system folder is not the user's value.
  dir.Write("xdg/autostart/system.desktop", "[Desktop Entry]\nExec=/bin/true\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  for (const auto& c : cases) {
    // Value names are the file names without ".desktop". Field codes such as %U are dropped from
    // the value, and entries that are hidden, switched off or lack an Exec read as absent.
    EXPECT_EQ(QueryString(key, kavro::platform::FromUtf8(c.name).c_str()), c.value) << c.name;
  }
  EXPECT_EQ(QueryString(key, u"system"), std::nullopt);
  RegCloseKey(key);
}

TEST(RunKeyFolder, IsTheAutostartFolderOfTheConfigHomeOrItsDefault) {
  ScratchDir dir;
  ScopedEnv home("HOME", dir.root().string());
  const std::optional<std::string> config_homes[] = {std::nullopt, "", "relative/config"};
  for (const auto& config_home : config_homes) {
    // Unset, empty or relative: the documented default under the home folder.
    ScopedEnv config("XDG_CONFIG_HOME", config_home);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, u"kavro", u"/usr/bin/kavro"), ERROR_SUCCESS);
    RegCloseKey(key);
    // In every case the entry lands in the default folder, HOME/.config/autostart.
    EXPECT_TRUE(std::filesystem::exists(dir / ".config/autostart/kavro.desktop")) << config_home.value_or("unset");
    std::filesystem::remove_all(dir / ".config");
  }
}

TEST(SchemeCommand, ExecBecomesAWindowsCommandLine) {
  using kavro::platform::registry::CommandLineFromExec;
  const struct {
    std::string exec;
    std::u16string command;
  } cases[] = {
      {"firefox %u", u"\"firefox\" \"%1\""},
      {"/usr/bin/chromium --new-window %U", u"\"/usr/bin/chromium\" --new-window \"%1\""},
      {"\"/opt/my browser/run\" %f", u"\"/opt/my browser/run\" \"%1\""},
      {"browser --class=%c --icon %i %k", u"\"browser\" --class= --icon"},
      {"browser %%1", u"\"browser\" %1"},
      {"browser", u"\"browser\""},
      {"browser \"two words\"", u"\"browser\" \"two words\""},
  };
  for (const auto& c : cases) {
    // %u, %U and %f become a quoted "%1", and %c, %i and %k are dropped, leaving "--class=" bare.
    // %% becomes a literal %, and the program is always quoted.
    EXPECT_EQ(CommandLineFromExec(c.exec), c.command) << c.exec;
  }
  // An empty Exec, or one with an unclosed quote, gives no command line.
  EXPECT_EQ(CommandLineFromExec(""), std::nullopt);
  EXPECT_EQ(CommandLineFromExec("\"open"), std::nullopt);
}

TEST(StoredKeys, ValuesPersistInFilesAndCompareWithoutCase) {
  ScratchDir dir;
  ScopedEnv config("XDG_CONFIG_HOME", dir.root().string());
  HKEY key = nullptr;
  // The key does not exist until it is created below.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kavro\\Settings", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Kavro\\Settings", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const std::u16string awkward = u"line\nbreak = 100% \\ 中文";
  // The value holds a newline, a percent sign, a backslash and non-ASCII text, and the name holds
  // '=' and a newline; both must survive storage.
  ASSERT_EQ(SetString(key, u"Name=With\nOdd", awkward), ERROR_SUCCESS);
  const DWORD number = 0xDEADBEEF;
  ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
  RegCloseKey(key);

  // The path in different case opens the same key, and value names below also match without case.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\KAVRO\\settings", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(QueryString(key, u"name=with\nodd"), awkward);
  DWORD type = 0, read = 0, size = 4;
  // A REG_DWORD reads back as its 4 bytes, with its type.
  EXPECT_EQ(RegQueryValueExW(key, u"COUNT", nullptr, &type, reinterpret_cast<LPBYTE>(&read), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(read, number);
  EXPECT_EQ(RegDeleteValueW(key, u"Count"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"Count"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  // The keys persist in files under XDG_CONFIG_HOME/kavro/registry.
  EXPECT_TRUE(std::filesystem::exists(dir / "kavro/registry"));
  // The handle was already closed, so a second close reports ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

}  // namespace
