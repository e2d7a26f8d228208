// The launcher's windows on the headless window manager: the application
// object's run from entry to exit, the control dialog's layout, the
// background window's minimise rectangle, the keys that belong to the page,
// and the settings timer's single load. Without a display there is no web
// view, so the launcher must also live without its browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launcher_settings.h"
#include "launcher/kavro_app.h"
#include "launcher/kavro_dlg.h"
#include "launcher/kavro_tdlg.h"
#include "launcher/launcher_layout.h"
#include "platform/afx/control_container.h"
#include "platform/core/common_controls.h"
#include "platform/core/message_box.h"
#include "platform/core/window_manager.h"
#include "platform/shell/module.h"

namespace {

using kavro::platform::MessageBoxRequest;

constexpr char16_t kNoPageMessage[] = u"当前没有配置内嵌页路径";

class LauncherWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    kavro::platform::ResetWindowManager();
    kavro::afx::ResetControlContainer();
    // Shortcuts stay off the developer's desktop.
    kavro::platform::SetCommandLineOverride(u"launcher_test noshortcut");
    kavro::platform::SetMessageBoxResponder(nullptr);
    kavro::platform::TakeShownMessageBoxes();
  }
  void TearDown() override {
    kavro::platform::SetIdleHandler(nullptr);
    kavro::platform::SetMessageBoxResponder(nullptr);
    kavro::platform::ClearCommandLineOverride();
    kavro::platform::ResetWindowManager();
    kavro::afx::ResetControlContainer();
  }

  // The launcher made modeless, as its modal run makes it.
  void Open() {
    ASSERT_TRUE(m_launcher.Create(kavro::launcher::kBackgroundTemplateId, nullptr));
    ASSERT_NE(m_launcher.m_pControlDlg, nullptr);
    ASSERT_NE(m_launcher.m_pControlDlg->GetSafeHwnd(), nullptr);
  }
  CKavroDlg& Controls() { return *m_launcher.m_pControlDlg; }

  static RECT WindowRect(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
  }
  static std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> texts;
    for (const MessageBoxRequest& box : kavro::platform::TakeShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  CKavroTDlg m_launcher;
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(LauncherWindows, BothWindowsTakeThePictureSizeAtOnePlace) {
  Open();
  const RECT background = WindowRect(m_launcher);
  EXPECT_EQ(background.right - background.left, 1065);
  EXPECT_EQ(background.bottom - background.top, 655);
  EXPECT_TRUE(SameRect(WindowRect(Controls()), background));
  EXPECT_EQ(Controls().GetParent(), &m_launcher);
}

TEST_F(LauncherWindows, SixButtonsWithTheirRectanglesAndOwnerDraw) {
  Open();
  const struct {
    UINT id;
    RECT rect;
  } cases[] = {
      {1000, {880, 107, 909, 136}}, {1006, {840, 107, 868, 135}}, {1001, {281, 528, 400, 568}},
      {1002, {423, 528, 542, 568}}, {1003, {565, 528, 684, 568}}, {1004, {707, 528, 826, 568}},
  };
  for (const auto& c : cases) {
    CWnd* button = Controls().GetDlgItem(static_cast<int>(c.id));
    ASSERT_NE(button, nullptr) << c.id;
    RECT r = WindowRect(*button);
    Controls().ScreenToClient(&r);
    EXPECT_TRUE(SameRect(r, c.rect)) << c.id << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(button->GetStyle() & 0xF, 0xBu) << c.id << " is not owner-drawn";
    EXPECT_TRUE(button->IsWindowVisible()) << c.id;
  }
  ASSERT_NE(Controls().m_pMinimizeRect, nullptr);
  EXPECT_TRUE(SameRect(*Controls().m_pMinimizeRect, RECT{840, 107, 868, 135}));
}

TEST_F(LauncherWindows, PressOnTheBackgroundMinimisesInsideTheRectangleBoundsIncluded) {
  Open();
  const struct {
    int x, y;
    bool minimises;
  } cases[] = {
      {840, 107, true},  {868, 135, true},  {854, 120, true},  {869, 135, false},
      {868, 136, false}, {839, 107, false}, {840, 106, false},
  };
  for (const auto& c : cases) {
    MSG press{m_launcher.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y), 0, {}};
    m_launcher.PreTranslateMessage(&press);
    kavro::platform::PumpMessages();
    EXPECT_EQ(m_launcher.IsIconic() != FALSE, c.minimises) << c.x << "," << c.y;
    m_launcher.ShowWindow(SW_RESTORE);
    kavro::platform::PumpMessages();
  }
  // A press that carries the control dialog's own window is not tested here.
  MSG onControls{Controls().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(854, 120), 0, {}};
  m_launcher.PreTranslateMessage(&onControls);
  kavro::platform::PumpMessages();
  EXPECT_FALSE(m_launcher.IsIconic());
}

TEST_F(LauncherWindows, EnterAndEscAreLeftToTheFocusedWindow) {
  Open();
  CWnd* pay = Controls().GetDlgItem(1004);
  ASSERT_NE(pay, nullptr);
  for (const int vk : {VK_RETURN, VK_ESCAPE}) {
    MSG key{pay->m_hWnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 0, 0, {}};
    EXPECT_FALSE(Controls().PreTranslateMessage(&key)) << vk;
  }
  // Typed for real: the dialog's own keys would close both windows.
  pay->SetFocus();
  kavro::platform::InjectKey(VK_ESCAPE);
  kavro::platform::InjectKey(VK_RETURN);
  kavro::platform::PumpMessages();
  EXPECT_TRUE(m_launcher.IsWindowVisible());
  EXPECT_TRUE(Controls().IsWindowVisible());
}

TEST_F(LauncherWindows, ATickDuringTheLoadsMessageBoxStartsNoSecondLoadAndSuccessStopsTheTimer) {
  // The test executable carries no channel tag, so the load tells the user.
  int boxes = 0;
  kavro::platform::SetMessageBoxResponder([&](const MessageBoxRequest&) {
    ++boxes;
    kavro::platform::AdvanceClock(3500);  // three more ticks while it is open
    return IDOK;
  });
  Open();
  kavro::platform::AdvanceClock(999);
  EXPECT_TRUE(BoxTexts().empty()) << "loaded before the first second was over";
  kavro::platform::AdvanceClock(1);
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{kNoPageMessage});
  kavro::platform::AdvanceClock(5000);
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(BoxTexts().empty()) << "the timer kept loading after a successful load";
  // The launcher stays, and without a browser nothing else happened.
  EXPECT_TRUE(::IsWindow(m_launcher.m_hWnd));
  EXPECT_TRUE(LauncherSettings.loginPageUrl.IsEmpty());
}

TEST_F(LauncherWindows, ApplicationRunsTheLauncherModallyAndEndsWithoutALoopOfItsOwn) {
  CKavroApp app;
  bool clicked = false;
  bool controlsRegistered = false, containerEnabled = false;
  kavro::platform::SetIdleHandler([&] {
    if (clicked) return false;
    CWnd* main = AfxGetMainWnd();
    auto* launcher = dynamic_cast<CKavroTDlg*>(main);
    if (!launcher || !launcher->m_pControlDlg) return false;
    // The process-wide services are in place by the time the launcher runs.
    controlsRegistered = kavro::platform::CommonControlsRegistered(ICC_WIN95_CLASSES);
    containerEnabled = kavro::afx::ControlContainerManager() != nullptr;
    // The close button, while the settings timer has not ticked yet.
    CWnd* close = launcher->m_pControlDlg->GetDlgItem(1000);
    launcher->m_pControlDlg->SendMessage(WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED),
                                         reinterpret_cast<LPARAM>(close->m_hWnd));
    clicked = true;
    return true;
  });
  const int status = AfxWinMain(GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(u""), SW_SHOWNORMAL);
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(controlsRegistered);
  EXPECT_TRUE(containerEnabled);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  EXPECT_EQ(std::u16string(app.m_pszRegistryKey), kKavroRegistryKey);
  EXPECT_EQ(std::u16string(app.m_pszAppName), u"launcher_launcher_windows_test");
  EXPECT_TRUE(kavro::platform::TopLevelWindowsInZOrder().empty());
  EXPECT_TRUE(BoxTexts().empty()) << "the tag was read although the launcher closed before the first tick";
}

}  // namespace
