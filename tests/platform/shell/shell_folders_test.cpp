/*
 * Tests the special-folder emulation against a sandboxed home. It covers the desktop taken from
 * the XDG user-dirs file, application data taken from the XDG data home, the web cache folder, and
 * the error answers. Paths are read through the item-list route (SHGetSpecialFolderLocation, then
 * SHGetPathFromIDListW) and also through SHGetSpecialFolderPathW. SandboxHome gives each test its
 * own home, so folders and files made by one test are not seen by another.
 */
#include "platform/shell/shell_folders.h"

#include <gtest/gtest.h>

#include "platform/core/utf.h"
#include "platform/shell/platform_paths.h"
#include "platform/shell/sandbox_home.h"

using kavro::platform::FromUtf8;
using kavro::platform::ToUtf8;
using kavro::testing::SandboxHome;

namespace {

// The path a CSIDL resolves to through the item-list route, or nullopt.
std::optional<std::string> PathThroughItemList(int csidl) {
  // The callee allocates the list; on failure it must stay null, which is why nothing is freed on
  // that branch.
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list))) {
    EXPECT_EQ(list, nullptr);
    return std::nullopt;
  }
  WCHAR path[MAX_PATH];
  const BOOL ok = SHGetPathFromIDListW(list, path);
  // The list is freed whether or not a path could be taken from it.
  CoTaskMemFree(list);
  if (!ok) return std::nullopt;
  return ToUtf8(path);
}

}  // namespace

TEST(SpecialFolders, DesktopFollowsUserDirsOrDefaultsAndMustExist) {
  // The desktop value must start with $HOME/ and name a folder that exists; backslash-escaped
  // quotes are undone, a value equal to the home itself means no desktop, and a value that is not
  // understood falls back to Desktop.
  struct Case {
    const char* user_dirs;  // null: no user-dirs.dirs
    const char* make;       // folder made under the home, or null
    const char* expected;   // under the home; null: not found
  } cases[] = {
      {nullptr, "Desktop", "Desktop"},
      {nullptr, nullptr, nullptr},  // the default folder is missing
      {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "Bureau", "Bureau"},
      {"# comment\n  XDG_DESKTOP_DIR=\"$HOME/Mon \\\"Bureau\\\"\"\n", "Mon \"Bureau\"", "Mon \"Bureau\""},
      {"XDG_DESKTOP_DIR=\"$HOME/\"\n", "Desktop", nullptr},      // set to the home itself: no desktop
      {"XDG_DESKTOP_DIR=\"relative\"\n", "Desktop", "Desktop"},  // not understood: the default
  };
  for (const auto& c : cases) {
    // A fresh home per case, so files and folders from earlier cases do not count.
    SandboxHome home;
    if (c.user_dirs) home.WriteFile(".config/user-dirs.dirs", c.user_dirs);
    if (c.make) home.MakeDir(c.make);
    const auto path = PathThroughItemList(CSIDL_DESKTOPDIRECTORY);
    if (c.expected) {
      // The user-dirs text is streamed into the failure message so a failing case can be
      // identified.
      EXPECT_EQ(path, (home.root() / c.expected).string()) << c.user_dirs;
    } else {
      EXPECT_EQ(path, std::nullopt) << (c.user_dirs ? c.user_dirs : "(none)");
    }
  }
}

TEST(SpecialFolders, UserDirsAreFoundUnderXdgConfigHome) {
  SandboxHome home;
  const auto config = home.MakeDir("elsewhere/config");
  // XDG_CONFIG_HOME moves where user-dirs.dirs is looked up, away from the home's .config folder.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // relative_path drops the root's leading slash and the literal slash restores it, giving an
  // absolute path instead of a $HOME one.
  home.WriteFile("elsewhere/config/user-dirs.dirs",
                 "XDG_DESKTOP_DIR=\"/" + home.root().relative_path().string() + "/Schreibtisch\"\n");
  home.MakeDir("Schreibtisch");
  EXPECT_EQ(PathThroughItemList(CSIDL_DESKTOPDIRECTORY), (home.root() / "Schreibtisch").string());
}

TEST(SpecialFolders, AppDataIsTheDataHomeAndItsLaunchersFolderIsMade) {
  SandboxHome home;
  // With no XDG_DATA_HOME, application data is the home's .local/share, and asking for it also
  // creates the applications folder beneath it.
  EXPECT_EQ(PathThroughItemList(CSIDL_APPDATA), (home.root() / ".local/share").string());
  EXPECT_TRUE(std::filesystem::is_directory(home.root() / ".local/share/applications"));

  const auto data = home.root() / "data";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  EXPECT_EQ(PathThroughItemList(CSIDL_APPDATA), data.string());
  EXPECT_TRUE(std::filesystem::is_directory(data / "applications"));

  setenv("XDG_DATA_HOME", "not/absolute", 1);  // ignored, as the base-directory rules say
  EXPECT_EQ(PathThroughItemList(CSIDL_APPDATA), (home.root() / ".local/share").string());
}

TEST(SpecialFolders, InternetCacheIsTheWebCacheAndIsMadeOnlyWhenAsked) {
  SandboxHome home;
  WCHAR path[MAX_PATH];
  // With create set to FALSE the cache folder does not exist yet, so the call fails and leaves an
  // empty string in the buffer.
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_INTERNET_CACHE, FALSE));
  EXPECT_EQ(path[0], u'\0');
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_INTERNET_CACHE, TRUE));
  EXPECT_EQ(ToUtf8(path), (home.root() / ".cache/kavro/web-cache").string());
  // The shell's answer and WebCacheDirectory agree, while web data lives under the data home
  // rather than the cache.
  EXPECT_EQ(std::u16string(path), kavro::platform::WebCacheDirectory());
  EXPECT_TRUE(std::filesystem::is_directory(ToUtf8(path)));
  EXPECT_EQ(kavro::platform::WebDataDirectory(), FromUtf8((home.root() / ".local/share/kavro/web-data").string()));
}

TEST(SpecialFolders, UnknownFoldersBadArgumentsAndPathsTooLong) {
  SandboxHome home;
  LPITEMIDLIST list = nullptr;
  // An unrecognised CSIDL and a null out pointer are both rejected with E_INVALIDARG.
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x7777, &list), E_INVALIDARG);
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, nullptr), E_INVALIDARG);
  WCHAR path[MAX_PATH] = u"x";
  // A null item list fails, but the buffer is still emptied.
  EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
  EXPECT_EQ(path[0], u'\0');

  // A home deeper than MAX_PATH: the item list holds it, but no path fits the
  // caller's buffer, so none is written.
  const std::string deep = std::string(150, 'd') + "/" + std::string(150, 'e');
  // The two 150-character parts plus the slash come to 301 characters before the home is even
  // added, well past MAX_PATH of 260.
  const auto data = home.MakeDir(deep);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list), S_OK);
  path[0] = u'x';
  EXPECT_FALSE(SHGetPathFromIDListW(list, path));
  EXPECT_EQ(path[0], u'\0');
  CoTaskMemFree(list);
  // The one-step path call hits the same limit and fails as well.
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
}
