/*
 * Tests the COM shell-link emulation: counting of CoInitialize depth, which classes and interfaces
 * CoCreateInstance hands out, reference counting of link objects, and saving through IPersistFile
 * into a desktop entry file. Saved files are read back with DesktopEntry::Parse, and Exec is split
 * with SplitExec and StripFieldCodes, so the checks follow the same quoting a desktop launcher
 * applies. LiveShellLinkObjects counts link objects still alive, letting each test confirm that
 * none leaked.
 */
#include "platform/shell/shell_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/app_identity.h"
#include "platform/core/utf.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/desktop_link.h"
#include "platform/shell/platform_paths.h"
#include "platform/shell/sandbox_home.h"

using namespace kavro::platform;
using kavro::testing::ReadFile;
using kavro::testing::SandboxHome;

namespace {

// Saves a link through the COM route and returns the HRESULT of Save.
HRESULT SaveLink(const std::u16string& file, LPCWSTR target, LPCWSTR directory) {
  // SaveLink initialises and uninitialises COM around its own work, so the depth returns to where
  // it was.
  EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  IShellLinkW* link = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<LPVOID*>(&link)),
            S_OK);
  link->SetPath(target);
  link->SetWorkingDirectory(directory);
  IPersistFile* persist = nullptr;
  EXPECT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)), S_OK);
  // The second argument, TRUE, makes the saved file the object's current file.
  const HRESULT result = persist->Save(file.c_str(), TRUE);
  // Both interface pointers refer to one object, and releasing both brings its count to zero.
  persist->Release();
  link->Release();
  CoUninitialize();
  return result;
}

}  // namespace

TEST(ShellLink, ComCountsInitialisationAndHandsOutOnlyTheShellLink) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  // A nested CoInitialize answers S_FALSE but still adds to the depth, so two CoUninitialize calls
  // are needed.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(ComInitializationDepth(), 2);
  LPVOID object = nullptr;
  const CLSID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  // Any non-null outer pointer asks for aggregation, which the shell link refuses.
  auto* outer = reinterpret_cast<IUnknown*>(&object);
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CLASS_E_NOAGGREGATION);
  // Asking for an interface the link lacks leaves object null and releases the link made for the
  // request.
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, other, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(LiveShellLinkObjects(), 0);  // the refused object was released

  IShellLinkW* link = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<LPVOID*>(&link)),
            S_OK);
  IPersistFile* persist = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)), S_OK);
  // Release returns the remaining count: 1, because persist still holds the same object.
  EXPECT_EQ(link->Release(), 1u);  // the persist interface holds the object
  EXPECT_EQ(LiveShellLinkObjects(), 1);
  EXPECT_EQ(persist->Release(), 0u);
  EXPECT_EQ(LiveShellLinkObjects(), 0);

  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(ComInitializationDepth(), 0);
  // Once the depth is back to zero, creation fails with CO_E_NOTINITIALIZED.
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object),
            CO_E_NOTINITIALIZED);
}

TEST(ShellLink, SaveWritesAnExecutableDesktopEntryThatQuotesTheTarget) {
  SandboxHome home;
  const auto folder = home.MakeDir("Desktop");
  // The file name holds non-ASCII characters and a space, and Name is that name without .desktop.
  const std::u16string file = FromUtf8((folder / "快玩 online.desktop").string());
  struct Case {
    std::u16string target;
    // Exec quoting wraps the target in double quotes, puts a backslash before each quote, $,
    // backquote and backslash, and doubles %. The file's string escaping then doubles every
    // backslash, so a"b becomes a\"b and then a\\"b.
    std::string exec;  // as the file holds it: Exec quoting, then string escaping
  } cases[] = {
      {u"/opt/kavro/kavro", R"("/opt/kavro/kavro")"},
      {u"/opt/my games/kavro", R"("/opt/my games/kavro")"},
      {u"/opt/a\"b$c`d\\e%f/kavro", R"("/opt/a\\"b\\$c\\`d\\\\e%%f/kavro")"},
  };
  // Every case saves to the same file, so Save replaces an entry that already exists.
  for (const auto& c : cases) {
    ASSERT_EQ(SaveLink(file, c.target.c_str(), u"/opt/kavro/"), S_OK);
    const auto entry = DesktopEntry::Parse(ReadFile(ToUtf8(file)));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->String("Type"), "Application");
    EXPECT_EQ(entry->String("Name"), "快玩 online");
    EXPECT_EQ(entry->Raw("Exec"), c.exec);
    // Unescaped, split and with %% undone, Exec gives the target back.
    const auto arguments = SplitExec(*entry->String("Exec"));
    ASSERT_TRUE(arguments && arguments->size() == 1);
    EXPECT_EQ(StripFieldCodes(arguments->front()), ToUtf8(c.target));
    EXPECT_EQ(entry->String("Path"), "/opt/kavro/");
    EXPECT_TRUE(entry->String("Icon"));
    EXPECT_EQ(entry->String("StartupWMClass"), std::string(kDesktopWindowClass));
  }
  struct stat info {};
  ASSERT_EQ(stat(ToUtf8(file).c_str(), &info), 0);
  // Mode 0755 marks the entry executable, and the check runs on the file left by the last save.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // Written whole: no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  // Every SaveLink call released its object.
  EXPECT_EQ(LiveShellLinkObjects(), 0);
}

TEST(ShellLink, TheIconIsTheClientsOwnInstalledOnce) {
  SandboxHome home;
  const std::u16string icon = InstalledIconPath();
  ASSERT_FALSE(icon.empty());
  // The icon is installed under the data home's hicolor theme.
  EXPECT_EQ(icon.rfind(DataHomeDirectory() + u"/icons/hicolor/", 0), 0u);
  const std::string png = ReadFile(ToUtf8(icon));
  // Bytes 1 to 3 of a PNG file spell PNG in its signature.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // FormatDesktopLink is given a target and a working directory, and its Icon points at the same
  // installed file.
  const auto entry = DesktopEntry::Parse(FormatDesktopLink(u"/d/kavro.desktop", {u"/opt/kavro", u"/opt/"}));
  EXPECT_EQ(entry->String("Icon"), ToUtf8(icon));
}

TEST(ShellLink, SaveFailsIntoAMissingFolderOrOverAFolder) {
  SandboxHome home;
  const auto folder = home.MakeDir("Desktop");
  std::filesystem::create_directory(folder / "taken.desktop");
  // Save does not create missing parent folders and does not replace a directory that holds the
  // file name.
  EXPECT_TRUE(FAILED(SaveLink(FromUtf8((home.root() / "missing/kavro.desktop").string()), u"/opt/kavro", u"/opt/")));
  EXPECT_FALSE(std::filesystem::exists(home.root() / "missing"));
  EXPECT_TRUE(FAILED(SaveLink(FromUtf8((folder / "taken.desktop").string()), u"/opt/kavro", u"/opt/")));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.desktop"));
  EXPECT_EQ(LiveShellLinkObjects(), 0);
}
