/*
 * Tests LoadLauncherSettings against scratch executables. The module path override points the
 * client at a file the fixture wrote, and message boxes are captured instead of shown. Each test
 * then checks the settings fields, the portal addresses and the box texts the load produced. The
 * fixture resets the global settings, the shortcut counter, the captured boxes and the overrides
 * around each test.
 */
#include "app/settings_load.h"

#include <gtest/gtest.h>

#include "app/launcher_settings.h"
#include "app/portal_host.h"
#include "app/tag_fixture.h"
#include "desktop/module_paths.h"
#include "desktop/shortcuts.h"
#include "platform/core/message_box.h"
#include "platform/core/module_path.h"
#include "platform/core/utf.h"
#include "platform/shell/module.h"
#include "platform/shell/sandbox_home.h"

using namespace kavro::testing;
using kavro::platform::FromUtf8;
using kavro::platform::TakeShownMessageBoxes;

namespace {

// The single box text a load shows when the file holds no usable tag.
constexpr char16_t kNoTag[] = u"当前没有配置内嵌页路径";

class SettingsLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LauncherSettings = {};
    // A count of 1 is the state after an attempt, so the loads in these tests create no shortcut
    // files.
    shortcutsAttempted = 1;  // shortcut installation has its own tests
    // Drops any boxes left over from earlier tests, so each test sees only its own.
    TakeShownMessageBoxes();
    kavro::platform::SetMessageBoxResponder(nullptr);
  }
  void TearDown() override {
    kavro::platform::SetModulePathOverride({});
    kavro::platform::SetMessageBoxResponder(nullptr);
    ModulePaths::Reset();
  }

  // Makes the "executable" a file with these bytes.
  void UseExecutable(const Bytes& bytes, const std::string& name = "kavro") {
    kavro::platform::SetModulePathOverride(FromUtf8(dir.Write(name, bytes).string()));
  }

  // Joins the captured texts, each followed by "|", so a whole sequence of boxes compares as one
  // string; no boxes gives the empty string.
  static std::u16string Texts(const std::vector<kavro::platform::MessageBoxRequest>& boxes) {
    std::u16string all;
    for (const auto& box : boxes) all += box.text + u"|";
    return all;
  }

  ScratchDir dir;
  const Bytes image = ToBytes(
      "\x7f"
      "ELF image");
};

std::u16string Portal(std::u16string_view page, std::u16string_view spid) {
  return u"http://" + std::u16string(kPortalRedirectHost) + u"/url.php?url=" + std::u16string(page) + u"&spid=" +
         std::u16string(spid);
}

}  // namespace

TEST_F(SettingsLoadTest, TagTextIsSplitIntoItsFieldsAndPortalLinksFollowSpid) {
  struct Case {
    std::string text;
    std::u16string url, spid, name;
    bool portals;
  } cases[] = {
      {"http://a/login?s=1spid||123shortCutName||Kavro Online", u"http://a/login?s=1", u"123", u"Kavro Online", true},
      // Keys in the other order: the name swallows the rest, spid stays empty.
      {"http://a/shortCutName||Kspid||7", u"http://a/", u"", u"Kspid||7", false},
      {"http://a/spid||", u"http://a/", u"", u"", false},  // "spid||" at the very end
      {"http://a/spid||9", u"http://a/", u"9", u"", true},
      {"http://a/shortCutName||N", u"http://a/", u"", u"N", false},
      {"http://a/", u"http://a/", u"", u"", false},
      {"spid||5shortCutName||", u"", u"5", u"", true},
  };
  for (const auto& c : cases) {
    // Each case starts from empty settings, so a field it leaves empty cannot carry a value over
    // from the case before.
    LauncherSettings = {};
    UseExecutable(Concat({image, BuildChannelTag(ToBytes(c.text))}));
    EXPECT_TRUE(LoadLauncherSettings()) << c.text;
    EXPECT_EQ(LauncherSettings.loginPageUrl.str(), c.url) << c.text;
    EXPECT_EQ(LauncherSettings.spid.str(), c.spid) << c.text;
    EXPECT_EQ(LauncherSettings.shortCutName.str(), c.name) << c.text;
    if (c.portals) {
      EXPECT_EQ(LauncherSettings.portal.payUrl.str(), Portal(u"pay", c.spid));
      EXPECT_EQ(LauncherSettings.portal.homeUrl.str(), Portal(u"main", c.spid));
      EXPECT_EQ(LauncherSettings.portal.forumUrl.str(), Portal(u"bbs", c.spid));
      EXPECT_EQ(LauncherSettings.portal.serviceUrl.str(), Portal(u"kf", c.spid));
    } else {
      EXPECT_TRUE(LauncherSettings.portal.payUrl.IsEmpty()) << c.text;
      EXPECT_TRUE(LauncherSettings.portal.serviceUrl.IsEmpty()) << c.text;
    }
  }
  EXPECT_EQ(Texts(TakeShownMessageBoxes()), u"");
}

TEST_F(SettingsLoadTest, WithoutATagTheUserIsToldAndTheLoadSucceeds) {
  // Four ways to have no tag: no marker, a marker in the last ten bytes, a length field reaching
  // past the end, and a record whose payload is all NULs.
  for (const Bytes& file : {image, Concat({image, Marker()}), Concat({image, RawRecord(0xFFFFFFFF, image)}),
                            Concat({image, BuildChannelTag(Bytes(8, 0))})}) {
    LauncherSettings = {};
    UseExecutable(file);
    EXPECT_TRUE(LoadLauncherSettings());
    const auto boxes = TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoTag);
    EXPECT_TRUE(LauncherSettings.loginPageUrl.IsEmpty());
    EXPECT_TRUE(LauncherSettings.spid.IsEmpty());
    EXPECT_TRUE(LauncherSettings.portal.payUrl.IsEmpty());
  }
}

TEST_F(SettingsLoadTest, AnExecutableThatCannotBeOpenedIsReportedWithItsCauseAndRetried) {
  const std::string missing = (dir.path() / "gone" / "kavro").string();
  kavro::platform::SetModulePathOverride(FromUtf8(missing));
  EXPECT_FALSE(LoadLauncherSettings());
  // A failed load leaves the settings unloaded, so the next call opens the file again and shows
  // the same box.
  EXPECT_FALSE(LoadLauncherSettings());  // the next tick tries again and says so again
  const std::u16string expected = u"openFileFail: 没有找到 " + FromUtf8(missing) + u"。  m_cause:2";
  EXPECT_EQ(Texts(TakeShownMessageBoxes()), expected + u"|" + expected + u"|");

  // The path of a folder opens and fails with a different cause than a missing file does.
  kavro::platform::SetModulePathOverride(FromUtf8(dir.path().string()));  // a folder
  EXPECT_FALSE(LoadLauncherSettings());
  EXPECT_EQ(Texts(TakeShownMessageBoxes()),
            u"openFileFail: 拒绝访问 " + FromUtf8(dir.path().string()) + u"。  m_cause:5|");
  EXPECT_TRUE(LauncherSettings.loginPageUrl.IsEmpty());
  // Still the value SetUp set, so a failed load has not attempted shortcuts.
  EXPECT_EQ(shortcutsAttempted, 1);
}

TEST_F(SettingsLoadTest, TheCauseMessageIsCutTo259Characters) {
  // A path that fits the module-name buffer but not, with the message around
  // it, the message buffer.
  std::string missing = dir.path().string() + "/" + std::string(200, 'p') + "/";
  // Pads with 'q' to exactly 258 characters. The cause text, with five characters before the path
  // and one after it, is then 264 long, and cutting it to 259 drops the closing mark and the
  // path's last four characters.
  missing += std::string(258 - missing.size(), 'q');
  ASSERT_EQ(missing.size(), 258u);
  kavro::platform::SetModulePathOverride(FromUtf8(missing));
  EXPECT_FALSE(LoadLauncherSettings());
  const auto boxes = TakeShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  const std::u16string cause = (u"没有找到 " + FromUtf8(missing) + u"。").substr(0, 259);
  EXPECT_EQ(boxes[0].text, u"openFileFail: " + cause + u"  m_cause:2");
}

TEST_F(SettingsLoadTest, AnExecutableDeeperThanAPathBufferLoadsItsTag) {
  std::string relative;
  while (dir.path().string().size() + relative.size() < 300) relative += std::string(60, 'd') + "/";
  std::filesystem::create_directories(dir.path() / relative);
  const auto file = dir.Write(relative + "kavro", Concat({image, BuildChannelTag(ToBytes("http://a/spid||3"))}));
  ASSERT_GT(file.string().size(), 300u);
  kavro::platform::SetModulePathOverride(FromUtf8(file.string()));
  EXPECT_TRUE(LoadLauncherSettings());
  EXPECT_EQ(Texts(TakeShownMessageBoxes()), u"");
  EXPECT_EQ(LauncherSettings.loginPageUrl.str(), u"http://a/");
  EXPECT_EQ(LauncherSettings.spid.str(), u"3");
}

TEST_F(SettingsLoadTest, TicksDuringTheMessageBoxStartNoSecondLoad) {
  UseExecutable(image);  // no tag: the load shows a box
  int nested_results = 0;
  int boxes_seen = 0;
  // The responder runs inside the box, and both nested loads must return false without showing a
  // box of their own, as boxes_seen and nested_results check.
  kavro::platform::SetMessageBoxResponder([&](const kavro::platform::MessageBoxRequest&) {
    ++boxes_seen;
    // The launcher's timer ticks inside the box's modal loop.
    nested_results += LoadLauncherSettings() ? 1 : 0;
    nested_results += LoadLauncherSettings() ? 1 : 0;
    return IDOK;
  });
  EXPECT_TRUE(LoadLauncherSettings());
  EXPECT_EQ(boxes_seen, 1);
  EXPECT_EQ(nested_results, 0);
  // Once it has finished, a load may run again.
  EXPECT_TRUE(LoadLauncherSettings());
  EXPECT_EQ(boxes_seen, 2);
}

TEST_F(SettingsLoadTest, ShortcutsAreInstalledOnceAfterTheFirstSuccessfulLoad) {
  SandboxHome home;
  home.MakeDir("Desktop");
  kavro::platform::SetCommandLineOverride(u"kavro");
  shortcutsAttempted = 0;
  // Without a tag the shortcut takes the executable's name without its extension, so kavro.bin
  // gives kavro.desktop.
  UseExecutable(image, "kavro.bin");  // no tag: named after the executable
  ModulePaths::Reset();
  EXPECT_TRUE(LoadLauncherSettings());
  EXPECT_EQ(shortcutsAttempted, 1);
  EXPECT_TRUE(std::filesystem::exists(home.root() / "Desktop/kavro.desktop"));
  EXPECT_TRUE(std::filesystem::exists(home.root() / ".local/share/applications/kavro.desktop"));

  std::filesystem::remove(home.root() / ".local/share/applications/kavro.desktop");
  // The second load does not recreate the removed file, so shortcuts are installed only once.
  EXPECT_TRUE(LoadLauncherSettings());
  EXPECT_FALSE(std::filesystem::exists(home.root() / ".local/share/applications/kavro.desktop"));
  kavro::platform::ClearCommandLineOverride();
}
