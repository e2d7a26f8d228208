// The application object: its name, the application message box, and the
// entry function's flow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/framework.h"
#include "platform/core/module_path.h"
#include "platform/core/window_manager.h"

using namespace kavro::platform;

namespace {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindowManager(); }
  // Clears the module path override, the responder and the recorded boxes so that the next test
  // starts clean.
  void TearDown() override {
    SetModulePathOverride(u"");
    SetMessageBoxResponder(nullptr);
    TakeShownMessageBoxes();
    ResetWindowManager();
  }
};

// The name is the executable's file name without its last extension; a name made of a leading dot
// alone is kept whole.
TEST_F(AppTest, WithoutAGivenNameTheAppIsNamedAfterItsExecutable) {
  struct Case {
    std::u16string path, name;
  } cases[] = {
      {u"/opt/kavro/kavro", u"kavro"},
      {u"/home/玩家/下载/亲亲游戏.exe", u"亲亲游戏"},
      {u"/tmp/a.b/client.v2.bin", u"client.v2"},
      {u"/tmp/.hidden", u".hidden"},
  };
  for (const auto& c : cases) {
    SetModulePathOverride(c.path);
    CWinApp app;
    EXPECT_EQ(std::u16string(app.m_pszAppName), c.name);
    // Constructing a CWinApp makes it the current app, and destroying it clears AfxGetApp back to
    // null.
    EXPECT_EQ(AfxGetApp(), &app);
    AfxMessageBox(u"x");
    const auto boxes = TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.name);
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST_F(AppTest, AppMessageBoxesAreOwnedByTheMainWindowOrItsActivePopup) {
  CWinApp app(u"Kavro");
  CWnd main, popup, stranger;
  ASSERT_TRUE(main.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 500, nullptr, nullptr));
  ASSERT_TRUE(popup.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, main.m_hWnd, nullptr));
  ASSERT_TRUE(stranger.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr));
  app.m_pMainWnd = &main;
  struct Case {
    CWnd* active;
    CWnd* owner;
  } cases[] = {{&main, &main}, {&popup, &popup}, {&stranger, &main}};
  for (const auto& c : cases) {
    c.active->SetActiveWindow();
    HWND owner = nullptr;
    SetMessageBoxResponder([&](const MessageBoxRequest& box) {
      owner = box.owner;
      return IDYES;
    });
    EXPECT_EQ(AfxMessageBox(u"?", MB_YESNO), IDYES);
    EXPECT_EQ(owner, c.owner->m_hWnd);
  }
  app.m_pMainWnd = nullptr;
}

struct Trace {
  std::vector<std::string> steps;
};

class CDialogApp : public CWinApp {
 public:
  explicit CDialogApp(Trace& trace) : m_trace(trace) {}
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    SetRegistryKey(u"应用程序向导生成的本地应用程序");
    CDialog dlg(1007);
    // m_pMainWnd points at a dialog on the stack. The trace line "main cleared" shows it is null
    // again once DoModal returns.
    m_pMainWnd = &dlg;
    // The first idle ends the dialog with IDCANCEL, which is why the trace reads "modal 2".
    SetIdleHandler([&dlg] {
      dlg.EndDialog(IDCANCEL);
      return true;
    });
    m_trace.steps.push_back("modal " + std::to_string(dlg.DoModal()));
    m_trace.steps.push_back(m_pMainWnd ? "main kept" : "main cleared");
    // Returning FALSE makes AfxWinMain skip Run, call ExitInstance and return its value. The base
    // returns 0, so the result here is 7.
    return FALSE;
  }
  int ExitInstance() override {
    m_trace.steps.push_back("exit");
    return CWinApp::ExitInstance() + 7;
  }
  Trace& m_trace;
};

TEST_F(AppTest, InitInstanceReturningFalseGoesStraightToExitInstance) {
  Trace trace;
  CDialogApp app(trace);
  EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 7);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"modal 2", "main cleared", "exit"}));
  EXPECT_EQ(std::u16string(app.m_pszRegistryKey), u"应用程序向导生成的本地应用程序");
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(AppTest, RunEndsWithTheQuitMessagesExitCode) {
  CWinApp app(u"Kavro");
  // The quit message is posted before Run starts, so Run returns its code 3.
  PostQuitMessage(3);
  EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 3);
}

}  // namespace
