// The login flow on the headless window manager: which navigations hand off
// to the game window and which server they name, the one game window reused
// from visit to visit, the launcher's browser disarmed while the game runs,
// and the way back when the game is closed.
#include "launcher/login_flow.h"

#include <gtest/gtest.h>

#include <string>

#include "app/launcher_settings.h"
#include "launcher/kavro_dlg.h"
#include "launcher/kavro_tdlg.h"
#include "launcher/launcher_layout.h"
#include "platform/afx/control_container.h"
#include "platform/core/window_manager.h"
#include "platform/shell/module.h"

namespace {

// Every test starts from a reset window manager and control container, and from blank settings
// with only the login address set. The launcher is created and shown, so its control dialog exists
// before the first navigation.
class LoginFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    kavro::platform::ResetWindowManager();
    kavro::afx::ResetControlContainer();
    kavro::platform::SetCommandLineOverride(u"login_flow_test noshortcut");
    // The settings are one global read and written by the launcher. Resetting them here and in
    // TearDown keeps a server name or cached address from one test out of the next.
    LauncherSettings = {};
    LauncherSettings.loginPageUrl = u"http://site.example/login.html";
    ASSERT_TRUE(m_launcher.Create(kavro::launcher::kBackgroundTemplateId, nullptr));
    m_launcher.ShowWindow(SW_SHOW);
    ASSERT_NE(m_launcher.m_pControlDlg, nullptr);
  }
  void TearDown() override {
    m_launcher.DestroyWindow();
    kavro::platform::ClearCommandLineOverride();
    kavro::platform::ResetWindowManager();
    kavro::afx::ResetControlContainer();
    LauncherSettings = {};
  }

  CKavroDlg& Controls() { return *m_launcher.m_pControlDlg; }
  // Calls the check the browser runs before a navigation, with the control dialog as its context.
  // It returns true when the address hands off to the game window.
  bool Navigate(const char16_t* address) { return CheckGameHandOff(address, &Controls()); }
  bool LauncherShown() { return m_launcher.IsWindowVisible() && Controls().IsWindowVisible(); }

  CKavroTDlg m_launcher;
};

// Each case gives an address, whether it hands off, and the server name the check leaves in the
// settings. "client=1" is matched as a plain, case-sensitive substring, so "client=12" and
// "myclient=1" hand off but "Client=1" does not. The server is whatever follows "server_name=" up
// to the next "&" or the end, undecoded. It is stored even without a hand-off, and an address
// without it empties it.
TEST_F(LoginFlow, MarkersAreCaseSensitivePlainSubstringsAndTheServerIsTheTextUpToTheNextAmpersand) {
  struct Case {
    const char16_t* address;
    bool handsOff;
    const char16_t* server;
  };
  const Case cases[] = {
      {u"http://s.example/game.html?server_name=s1&client=1", true, u"s1"},
      {u"http://s.example/game.html?client=1&server_name=s2&zone=2", true, u"s2"},
      {u"http://s.example/game.html?client=12", true, u""},                   // a further digit
      {u"http://s.example/game.html?myclient=1&x=y", true, u""},              // further letters before it
      {u"http://s.example/game.html?Client=1&server_name=s4", false, u"s4"},  // capital C
      {u"http://s.example/notice.html?server_name=s3", false, u"s3"},
      {u"http://s.example/next.html", false, u""},                                 // the next one empties it
      {u"http://s.example/g?server_name=%E4%B8%80&client=1", true, u"%E4%B8%80"},  // no decoding
      {u"http://s.example/g#server_name=frag", false, u"frag"},                    // the whole address text
      {u"", false, u""},
  };
  for (const Case& c : cases) {
    // Set again for each case: a hand-off must clear it, and any other navigation must leave it
    // untouched.
    LauncherSettings.cachedLoginRefUrl = u"http://s.example/stale";
    const bool handedOff = Navigate(c.address);
    EXPECT_EQ(handedOff, c.handsOff) << std::u16string(c.address).size();
    EXPECT_EQ(LauncherSettings.serverName.str(), std::u16string(c.server));
    if (c.handsOff) {
      EXPECT_TRUE(LauncherSettings.cachedLoginRefUrl.IsEmpty());
      ASSERT_NE(Controls().m_pGameWindow, nullptr);
      EXPECT_EQ(Controls().m_pGameWindow->m_strGameAddress.str(), std::u16string(c.address));
      // Back for the next case.
      Controls().ReturnToLauncher();
    } else {
      EXPECT_EQ(LauncherSettings.cachedLoginRefUrl.str(), u"http://s.example/stale");
    }
  }
}

TEST_F(LoginFlow, AHandOffShowsTheGameMaximisedHidesTheLauncherAndDisarmsItsBrowser) {
  ASSERT_TRUE(Navigate(u"http://s.example/game.html?server_name=s1&client=1"));
  CGameDlg* game = Controls().m_pGameWindow;
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->IsWindowVisible());
  EXPECT_TRUE(game->IsZoomed());
  // The owner is the background window, not the control dialog that made the hand-off.
  EXPECT_EQ(::GetWindow(game->GetSafeHwnd(), GW_OWNER), m_launcher.GetSafeHwnd());
  EXPECT_FALSE(m_launcher.IsWindowVisible());
  EXPECT_FALSE(Controls().IsWindowVisible());
  // The launcher's browser is blank and watches nothing.
  EXPECT_EQ(Controls().m_browser.m_strAddress.str(), u"about:blank");
  EXPECT_EQ(Controls().m_browser.m_pfnBeforeNavigate, nullptr);
  EXPECT_EQ(Controls().m_browser.m_pfnDocumentComplete, nullptr);
}

TEST_F(LoginFlow, TheGameWindowIsMadeOnceAndReusedAndTheCloseMessageBringsTheLauncherBack) {
  ASSERT_TRUE(Navigate(u"http://s.example/game.html?server_name=s1&client=1"));
  CGameDlg* game = Controls().m_pGameWindow;
  const HWND first = game->GetSafeHwnd();

  // The game window's confirmed close, through the background window's loop.
  m_launcher.PostMessage(WM_GAME_CLOSED, 100, 100);
  // Pumping delivers the posted close. The launcher's two windows show again, and the game window
  // is hidden and blanked rather than destroyed, which makes the later reuse possible.
  kavro::platform::PumpMessages();
  EXPECT_TRUE(LauncherShown());
  EXPECT_FALSE(game->IsWindowVisible());
  EXPECT_EQ(game->m_strGameAddress.str(), u"about:blank");
  // The login page again, watched, without reading the page's values again.
  EXPECT_EQ(Controls().m_browser.m_strAddress.str(), u"http://site.example/login.html");
  EXPECT_EQ(Controls().m_browser.m_pfnBeforeNavigate, &CheckGameHandOff);
  EXPECT_EQ(Controls().m_browser.m_pContext, &Controls());
  // After the return only the before-navigate check is re-armed; no document-complete handler is
  // set again.
  EXPECT_EQ(Controls().m_browser.m_pfnDocumentComplete, nullptr);

  // A cached address is put back before the second hand-off, to show that the reuse path clears it
  // as well.
  LauncherSettings.cachedLoginRefUrl = u"http://s.example/ref";
  ASSERT_TRUE(Navigate(u"http://s.example/game.html?client=1&server_name=s2"));
  // The same object and the same window handle: the second hand-off reuses the window made by the
  // first.
  EXPECT_EQ(Controls().m_pGameWindow, game);
  EXPECT_EQ(game->GetSafeHwnd(), first);
  EXPECT_TRUE(game->IsWindowVisible());
  EXPECT_EQ(game->m_strGameAddress.str(), u"http://s.example/game.html?client=1&server_name=s2");
  EXPECT_TRUE(LauncherSettings.cachedLoginRefUrl.IsEmpty());
  EXPECT_EQ(LauncherSettings.serverName.str(), u"s2");
}

TEST_F(LoginFlow, AnEmptyLoginAddressIsReloadedAsItIs) {
  LauncherSettings.loginPageUrl.Empty();
  ASSERT_TRUE(Navigate(u"http://s.example/game.html?client=1"));
  Controls().ReturnToLauncher();
  // An empty login address is navigated to as it is, with no default put in its place, and the
  // hand-off check is still armed afterwards.
  EXPECT_TRUE(Controls().m_browser.m_strAddress.IsEmpty());
  EXPECT_EQ(Controls().m_browser.m_pfnBeforeNavigate, &CheckGameHandOff);
}

}  // namespace
