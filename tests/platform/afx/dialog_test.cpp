// CDialog: sizes from templates, the modal loop and how it ends (OK, Cancel,
// close), dialog keys and their pre-translation, timers and a nested message
// box during the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/framework.h"
#include "platform/core/window_manager.h"

using namespace kavro::platform;

namespace {

// A function-local static that records the handler calls in order, from both the dialog and the
// message-box responder. SetUp clears it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class CTestDlg : public CDialog {
 public:
  explicit CTestDlg(UINT id, CWnd* parent = nullptr) : CDialog(id, parent) {}
  bool m_keepDialogKeys = false;  // pass Enter and Esc on, as the launcher's windows do

  // Returning FALSE lets Enter and Esc go on to the message map's OnKeyDown. CDialog's own
  // pre-translation would instead end the dialog through OnOK or OnCancel.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (m_keepDialogKeys && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
      return FALSE;
    return CDialog::PreTranslateMessage(msg);
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    Calls().push_back("init");
    return TRUE;
  }
  void OnOK() override {
    Calls().push_back("ok");
    CDialog::OnOK();
  }
  void OnCancel() override {
    Calls().push_back("cancel");
    CDialog::OnCancel();
  }
  void OnTimer(UINT_PTR id) {
    Calls().push_back("tick " + std::to_string(ClockMs()));
    // Only the first tick of timer 1 opens the box, so the ticks that fire while it is open do not
    // open another.
    if (id == 1 && ++m_ticks == 1) AfxMessageBox(u"加载失败", MB_OK);
  }
  void OnKeyDown(UINT key, UINT, UINT) { Calls().push_back("key " + std::to_string(key)); }
  int m_ticks = 0;

  DECLARE_MESSAGE_MAP()
};

// Routes WM_TIMER and WM_KEYDOWN to OnTimer and OnKeyDown. OnInitDialog, OnOK and OnCancel are
// reached as virtual overrides.
BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
ON_WM_TIMER()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowManager();
    Calls().clear();
  }
  void TearDown() override {
    SetMessageBoxResponder(nullptr);
    TakeShownMessageBoxes();
    ResetWindowManager();
  }
  // Runs `step` each time the modal loop waits, until it returns false.
  static void WhenIdle(std::function<bool(int)> step) {
    // The counter lives in a shared_ptr so that every copy of the lambda shares it, and step sees
    // 0, 1, 2 and so on.
    auto count = std::make_shared<int>(0);
    SetIdleHandler([step, count] { return step((*count)++); });
  }
};

TEST_F(Dialogs, TheClientsTemplatesGetTheirPixelSizeFromDialogUnits) {
  struct Case {
    UINT id;
    SIZE client;
  } cases[] = {{102, {882, 563}}, {130, {482, 302}}, {1007, {1512, 977}}};
  for (const auto& c : cases) {
    // Create builds the window from the template without a modal loop. DestroyWindow clears it
    // before the next case.
    CTestDlg dlg(c.id);
    ASSERT_TRUE(dlg.Create(c.id));
    CRect r;
    dlg.GetClientRect(&r);
    EXPECT_EQ(r.Size(), CSize(c.client)) << c.id;
    dlg.DestroyWindow();
  }
}

TEST_F(Dialogs, EnterAndEscapeEndTheModalLoopThroughOnOkAndOnCancel) {
  struct Case {
    int vk;
    INT_PTR result;
    const char* call;
  } cases[] = {{VK_RETURN, IDOK, "ok"}, {VK_ESCAPE, IDCANCEL, "cancel"}};
  for (const auto& c : cases) {
    Calls().clear();
    CTestDlg dlg(130);
    WhenIdle([&](int n) {
      if (n > 0) return false;
      InjectKey(c.vk);
      return true;
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"init", c.call}));
    // DoModal destroys the window before it returns, leaving m_hWnd null.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
  }
}

TEST_F(Dialogs, APreTranslationThatKeepsEnterAndEscapeSendsThemToTheFocusedWindow) {
  CTestDlg dlg(130);
  dlg.m_keepDialogKeys = true;
  WhenIdle([&](int n) {
    if (n == 0) {
      InjectKey(VK_RETURN);
      InjectKey(VK_ESCAPE);
      return true;
    }
    if (n == 1) {
      dlg.PostMessage(WM_CLOSE);
      return true;
    }
    return false;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // 13 and 27 are Enter and Esc reaching OnKeyDown. The dialog stays open until WM_CLOSE, which
  // ends it through OnCancel with IDCANCEL.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"init", "key 13", "key 27", "cancel"}));
}

TEST_F(Dialogs, CloseEndsTheModalLoopThroughOnCancel) {
  CTestDlg dlg(1007);
  WhenIdle([&](int n) {
    if (n > 0) return false;
    // SendMessage delivers SC_CLOSE synchronously, from inside the idle step.
    dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    return true;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"init", "cancel"}));
}

TEST_F(Dialogs, TimersKeepFiringDuringANestedMessageBoxInTheModalLoop) {
  CTestDlg dlg(102);
  // The app object supplies "Kavro" as the caption that the responder checks.
  CWinApp app(u"Kavro");
  SetMessageBoxResponder([](const MessageBoxRequest& box) {
    Calls().push_back("box");
    EXPECT_EQ(box.caption, u"Kavro");
    AdvanceClock(2500);  // the user reads the message
    return IDOK;
  });
  WhenIdle([&](int n) {
    if (n == 0) {
      dlg.SetTimer(1, 1000, nullptr);
      AdvanceClock(1000);
      return true;
    }
    dlg.EndDialog(IDOK);
    return true;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The 1000 ms tick opens the box, and the responder moves the clock 2500 ms ahead. The ticks due
  // at 2000 and 3000 still fire, each with ClockMs reading its due time, and the next idle step
  // ends the dialog.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"init", "tick 1000", "box", "tick 2000", "tick 3000"}));
}

TEST_F(Dialogs, AMissingTemplateFailsCleanly) {
  CTestDlg dlg(4711);
  // With no template, DoModal returns -1, Create fails and OnInitDialog never runs.
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_FALSE(dlg.Create(4711));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Dialogs, ModelessDialogsRunOnInitDialogAndHideOnEndDialog) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  CTestDlg dlg(102, &owner);
  ASSERT_TRUE(dlg.Create(102, &owner));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"init"}));
  EXPECT_EQ(dlg.GetParent(), &owner) << "an owned pop-up";
  dlg.ShowWindow(SW_SHOW);
  // For a modeless dialog, EndDialog only hides the window: the handle stays valid, whereas
  // DoModal destroys the window.
  dlg.EndDialog(IDCANCEL);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(IsWindow(dlg.m_hWnd));
}

}  // namespace
