// The game window's closing message to the launcher, on the headless window
// manager: only the exact marker parameters bring the launcher back. Anything
// else that arrives under the same message number changes nothing.
#include <gtest/gtest.h>

#include "game/game_dlg.h"
#include "launcher/kavro_dlg.h"
#include "launcher/kavro_tdlg.h"
#include "launcher/launcher_layout.h"
#include "platform/afx/control_container.h"
#include "platform/core/message_box.h"
#include "platform/core/window_manager.h"
#include "platform/shell/module.h"

namespace {

class GameClosedMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    kavro::platform::ResetWindowManager();
    kavro::afx::ResetControlContainer();
    kavro::platform::SetCommandLineOverride(u"launcher_test noshortcut");
    kavro::platform::SetMessageBoxResponder(nullptr);
  }
  void TearDown() override {
    kavro::platform::SetMessageBoxResponder(nullptr);
    kavro::platform::ClearCommandLineOverride();
    kavro::platform::ResetWindowManager();
    kavro::afx::ResetControlContainer();
  }
};

TEST_F(GameClosedMessage, OnlyTheMarkerBringsTheLauncherBack) {
  CKavroTDlg launcher;
  ASSERT_TRUE(launcher.Create(kavro::launcher::kBackgroundTemplateId, nullptr));
  ASSERT_NE(launcher.m_pControlDlg, nullptr);
  // While the game window is open the launcher is hidden.
  launcher.ShowWindow(SW_HIDE);
  launcher.m_pControlDlg->ShowWindow(SW_HIDE);
  RECT before{};
  launcher.GetWindowRect(&before);

  const struct {
    WPARAM wparam;
    LPARAM lparam;
  } cases[] = {{100, 101}, {101, 100}, {0, 0}, {100, 0}, {0, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wparam << ", " << c.lparam);
    MSG msg{launcher.m_hWnd, WM_GAME_CLOSED, c.wparam, c.lparam, 0, {}};
    launcher.PreTranslateMessage(&msg);
    ::PostMessageW(launcher.m_hWnd, WM_GAME_CLOSED, c.wparam, c.lparam);
    kavro::platform::PumpMessages();
    EXPECT_FALSE(launcher.IsWindowVisible());
    EXPECT_FALSE(launcher.m_pControlDlg->IsWindowVisible());
    EXPECT_TRUE(kavro::platform::TakeShownMessageBoxes().empty());
    RECT now{};
    launcher.GetWindowRect(&now);
    EXPECT_EQ(now.left, before.left);
    EXPECT_EQ(now.top, before.top);
  }
  // The marker itself: the launcher comes back.
  MSG marker{launcher.m_hWnd, WM_GAME_CLOSED, kGameClosedParam, static_cast<LPARAM>(kGameClosedParam), 0, {}};
  launcher.PreTranslateMessage(&marker);
  kavro::platform::PumpMessages();
  EXPECT_TRUE(launcher.IsWindowVisible());
  EXPECT_TRUE(launcher.m_pControlDlg->IsWindowVisible());
  launcher.DestroyWindow();
}

}  // namespace
