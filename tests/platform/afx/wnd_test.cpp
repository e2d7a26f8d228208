// Run-time classes, message maps (handlers, overrides, commands, colour
// messages), the pre-translation chain, object binding and owner-draw
// reflection to CButton.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/framework.h"
#include "platform/core/window_manager.h"

using kavro::platform::InjectMouseDown;
using kavro::platform::InjectMouseUp;
using kavro::platform::PumpMessages;

namespace {

// One log shared by every handler in this file. It is a function-local static, so it outlives each
// test, and the fixture clears it in SetUp.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class CBaseWnd : public CWnd {
  DECLARE_DYNAMIC(CBaseWnd)

 public:
  // Only key-downs are logged and judged. A window answers TRUE just for its own m_eat key, and
  // that answer ends the pre-translation chain at that window.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_KEYDOWN) return FALSE;
    Calls().push_back("pre " + m_name);
    return msg->wParam == m_eat ? TRUE : FALSE;
  }
  std::string m_name;
  // The default matches none of the keys the tests post, so a window left at it never takes one.
  WPARAM m_eat = 0xFFFF;  // the key this window takes

 protected:
  int OnCreate(LPCREATESTRUCT cs) {
    Calls().push_back("create");
    return CWnd::OnCreate(cs);
  }
  virtual void OnDestroy() {
    Calls().push_back("base destroy");
    CWnd::OnDestroy();
  }
  void OnTimer(UINT_PTR id) { Calls().push_back("timer " + std::to_string(id)); }
  void OnSize(UINT type, int cx, int cy) {
    Calls().push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  void OnLButtonDown(UINT flags, CPoint p) {
    Calls().push_back("down " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  // Starts from the default hit code and changes only HTCLIENT: a point in the top m_captionRows
  // client rows becomes HTCAPTION. With the window at (100, 100), screen (150, 120) is client row
  // 20, which gives HTCAPTION.
  LRESULT OnNcHitTest(CPoint p) {
    const LRESULT code = CWnd::OnNcHitTest(p);  // the default answer
    ScreenToClient(&p);
    return code == HTCLIENT && p.y < m_captionRows ? HTCAPTION : code;
  }
  // Logs the control-colour kind and whether the control is this window, then returns a fixed
  // handle so the test can see the handler's result come back through SendMessage as 0x77.
  HBRUSH OnCtlColor(CDC*, CWnd* wnd, UINT kind) {
    Calls().push_back("ctlcolor " + std::to_string(kind) + (wnd == this ? " self" : " other"));
    return reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(0x77));
  }
  // Reached through ON_MESSAGE with the raw parameters. Their sum is the message result, 40 + 2 =
  // 42 in the test.
  LRESULT OnTray(WPARAM wp, LPARAM lp) { return static_cast<LRESULT>(wp + lp); }
  void OnCommand42() { Calls().push_back("command 42"); }
  void OnButton7() { Calls().push_back("button 7"); }

  int m_captionRows = 28;

  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CBaseWnd, CWnd)
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_NCHITTEST()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_USER + 1, &CBaseWnd::OnTray)
ON_COMMAND(42, &CBaseWnd::OnCommand42)
ON_BN_CLICKED(7, &CBaseWnd::OnButton7)
END_MESSAGE_MAP()

// Overrides the virtual handler only: no map of its own for WM_DESTROY.
class CDerivedWnd : public CBaseWnd {
  DECLARE_DYNAMIC(CDerivedWnd)

 protected:
  // Runs first and then chains to CBaseWnd::OnDestroy, which gives the two-entry order the destroy
  // test expects.
  void OnDestroy() override {
    Calls().push_back("derived destroy");
    CBaseWnd::OnDestroy();
  }
  // Not virtual. The derived map's own WM_TIMER entry is found before the base map's, so this
  // replaces the base timer handler for CDerivedWnd.
  void OnTimer(UINT_PTR id) { Calls().push_back("derived timer " + std::to_string(id)); }

  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CDerivedWnd, CBaseWnd)
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    kavro::platform::ResetWindowManager();
    Calls().clear();
  }
  void TearDown() override {
    // Temporary wrappers made by FromHandle are dropped before the window manager resets.
    CWnd::DeleteTempMap();
    kavro::platform::ResetWindowManager();
  }
};

TEST_F(Framework, RunTimeClassesKnowTheirNamesAndBases) {
  CDerivedWnd derived;
  CButton button;
  struct Case {
    const CObject* object;
    CRuntimeClass* cls;
    bool kind;
  } cases[] = {
      {&derived, RUNTIME_CLASS(CDerivedWnd), true}, {&derived, RUNTIME_CLASS(CBaseWnd), true},
      {&derived, RUNTIME_CLASS(CWnd), true},        {&derived, RUNTIME_CLASS(CObject), true},
      {&derived, RUNTIME_CLASS(CButton), false},    {&button, RUNTIME_CLASS(CBaseWnd), false},
      {&button, RUNTIME_CLASS(CCmdTarget), true},
  };
  // IsKindOf holds for the object's own class and for every class up its base chain, and fails for
  // siblings, such as a CButton tested against CBaseWnd.
  for (const auto& c : cases)
    EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.kind)
        << c.object->GetRuntimeClass()->m_lpszClassName << " of " << c.cls->m_lpszClassName;
  EXPECT_STREQ(derived.GetRuntimeClass()->m_lpszClassName, "CDerivedWnd");
  EXPECT_EQ(derived.GetRuntimeClass()->m_pfnGetBaseClass(), RUNTIME_CLASS(CBaseWnd));
  EXPECT_STREQ(RUNTIME_CLASS(CDialog)->m_pfnGetBaseClass()->m_lpszClassName, "CWnd");
}

TEST_F(Framework, MessagesReachHandlersThroughTheMapsWithTheirParametersUnpacked) {
  CBaseWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
  EXPECT_EQ(Calls().front(), "create");
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  Calls().clear();
  // Each message must yield exactly one log entry, and the expected text shows the unpacking:
  // SIZE_MAXIMIZED logs as 2, MAKELPARAM(-3, 12) comes back as the signed point -3,12, and a zero
  // lParam on WM_CTLCOLORDLG is not this window.
  struct Case {
    UINT message;
    WPARAM wp;
    LPARAM lp;
    std::string call;
  } cases[] = {
      {WM_TIMER, 5, 0, "timer 5"},
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "size 2 640x480"},
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 12), "down 1 -3,12"},
      {WM_COMMAND, 42, 0, "command 42"},
      {WM_CTLCOLORDLG, 0, 0, "ctlcolor 4 other"},
  };
  for (const auto& c : cases) {
    Calls().clear();
    wnd.SendMessage(c.message, c.wp, c.lp);
    ASSERT_EQ(Calls().size(), 1u) << c.call;
    EXPECT_EQ(Calls()[0], c.call);
  }
  // With the window's own handle as lParam, the handler logs self, and its brush is what
  // SendMessage returns.
  EXPECT_EQ(wnd.SendMessage(WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(wnd.m_hWnd)), 0x77);
  EXPECT_EQ(Calls().back(), "ctlcolor 6 self");
  EXPECT_EQ(wnd.SendMessage(WM_USER + 1, 40, 2), 42);
  // The handler's call of the base handler gives the default answer.
  EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(150, 120)), HTCAPTION);
  // Client row 30 is not above the 28 caption rows, so the default HTCLIENT stays.
  EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(150, 130)), HTCLIENT);
  // Screen (50, 50) lies outside the window at (100, 100), and the default HTNOWHERE passes
  // through unchanged.
  EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(50, 50)), HTNOWHERE);
}

// The press and release at screen (20, 20) fall inside the button at (10, 10)-(90, 40) of a parent
// placed at the origin, and the click reaches the parent's ON_BN_CLICKED entry for id 7.
TEST_F(Framework, AControlNotificationFindsItsClickHandler) {
  CBaseWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CButton button;
  ASSERT_TRUE(button.Create(u"go", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &parent, 7));
  Calls().clear();
  InjectMouseDown({20, 20});
  InjectMouseUp({20, 20});
  PumpMessages();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"button 7"}));
}

TEST_F(Framework, VirtualHandlersOverriddenInASubclassTakeEffectThroughTheBaseMap) {
  CDerivedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  HWND hwnd = wnd.m_hWnd;
  Calls().clear();
  wnd.SendMessage(WM_TIMER, 3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"derived timer 3"}));
  Calls().clear();
  wnd.DestroyWindow();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"derived destroy", "base destroy"}));
  EXPECT_EQ(wnd.m_hWnd, nullptr) << "detached at WM_NCDESTROY";
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

// Deleting the bound object destroys its window as well, and the handle's permanent binding goes
// with it.
TEST_F(Framework, AnObjectDeletedWithItsWindowTakesTheWindowAlong) {
  auto* wnd = new CBaseWnd;
  ASSERT_TRUE(wnd->CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  HWND hwnd = wnd->m_hWnd;
  delete wnd;
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

// Pre-translation starts at the target window and climbs through its parents, each one logging,
// until one returns TRUE. No window takes key A, so all three log and it is dispatched; B stops at
// middle and C at leaf, and neither of those is dispatched.
TEST_F(Framework, PreTranslationRunsFromTheTargetUpAndStopsWhereOneTakesTheMessage) {
  CBaseWnd top, middle, leaf;
  top.m_name = "top";
  middle.m_name = "middle";
  leaf.m_name = "leaf";
  ASSERT_TRUE(top.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
  ASSERT_TRUE(middle.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, top.m_hWnd, nullptr));
  ASSERT_TRUE(leaf.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, middle.m_hWnd, nullptr));
  struct Case {
    WPARAM key;
    std::vector<std::string> pre;
    bool dispatched;
  } cases[] = {
      {'A', {"pre leaf", "pre middle", "pre top"}, true},
      {'B', {"pre leaf", "pre middle"}, false},
      {'C', {"pre leaf"}, false},
  };
  middle.m_eat = 'B';
  leaf.m_eat = 'C';
  SetFocus(leaf.m_hWnd);
  for (const auto& c : cases) {
    Calls().clear();
    int keydowns = 0;
    PostMessageW(leaf.m_hWnd, WM_KEYDOWN, c.key, 0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A message taken in pre-translation is skipped: it is neither counted nor dispatched.
      if (AfxPreTranslateMessage(msg)) continue;
      if (msg.message == WM_KEYDOWN) ++keydowns;
      DispatchMessageW(&msg);
    }
    EXPECT_EQ(Calls(), c.pre) << static_cast<char>(c.key);
    EXPECT_EQ(keydowns, c.dispatched ? 1 : 0) << static_cast<char>(c.key);
  }
}

class CImageButton : public CButton {
 public:
  // Records the item state of each owner-draw request reflected to the button, in place of
  // drawing.
  void DrawItem(LPDRAWITEMSTRUCT dis) override { m_states.push_back(dis->itemState); }
  std::vector<UINT> m_states;

 protected:
  // Runs when the object is bound to its window, both at Create and at SubclassDlgItem, so the
  // style change is in place before the first draw.
  void PreSubclassWindow() override {
    ModifyStyle(0, BS_OWNERDRAW);  // owner-drawn whatever style it was created with
    CButton::PreSubclassWindow();
  }
};

TEST_F(Framework, OwnerDrawRequestsAreReflectedToTheButtonObject) {
  CBaseWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CImageButton button;
  ASSERT_TRUE(button.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &parent, 1000));
  EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, BS_OWNERDRAW);
  PumpMessages();
  InjectMouseDown({20, 20});
  PumpMessages();
  EXPECT_EQ(button.GetState() & BST_PUSHED, BST_PUSHED);
  InjectMouseUp({20, 20});
  PumpMessages();
  // Three draws are expected: the first paint with state 0, the press as selected and focused, and
  // the release as focused only.
  EXPECT_EQ(button.m_states, (std::vector<UINT>{0, ODS_SELECTED | ODS_FOCUS, ODS_FOCUS}));
}

// FromHandle wraps an unbound handle in a temporary object that stays the same until
// DeleteTempMap. The wrapper never enters the permanent map, and deleting it leaves the window
// alive.
TEST_F(Framework, TemporaryWrappersNeverOwnTheirWindow) {
  HWND raw = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  CWnd* temp = CWnd::FromHandle(raw);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
  EXPECT_EQ(CWnd::FromHandle(raw), temp);
  CWnd::DeleteTempMap();
  EXPECT_TRUE(IsWindow(raw));
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

// The expectations put the work area's centre at (960, 520), so a 1000 x 600 popup over a
// minimised or hidden owner lands at (460, 220). Over the first owner, centred at (300, 250), it
// would start at (-200, -50), so it is pushed to (0, 0); over the second owner, centred at (1000,
// 600), it stays at (500, 300).
TEST_F(Framework, CenterWindowCentresOverAVisibleOwnerElseOnTheWorkAreaAndStaysOnIt) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
  struct Case {
    int owner_show;
    CRect owner_rect;
    CRect expected;
  } cases[] = {
      {SW_SHOWNORMAL, {100, 100, 500, 400}, {0, 0, 1000, 600}},       // over the owner, pushed onto the work area
      {SW_SHOWNORMAL, {500, 300, 1500, 900}, {500, 300, 1500, 900}},  // over the owner
      {SW_MINIMIZE, {500, 300, 1500, 900}, {460, 220, 1460, 820}},    // minimised owner: the work area
      {SW_HIDE, {0, 0, 10, 10}, {460, 220, 1460, 820}},               // hidden owner: the work area
  };
  for (const auto& c : cases) {
    // Restoring first lets MoveWindow set the normal rectangle before the case's show state is
    // applied.
    owner.ShowWindow(SW_SHOWNORMAL);
    owner.MoveWindow(&c.owner_rect);
    owner.ShowWindow(c.owner_show);
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 1000, 600, owner.m_hWnd, nullptr));
    popup.CenterWindow();
    CRect r;
    popup.GetWindowRect(&r);
    EXPECT_EQ(r, c.expected) << c.owner_show;
  }
}

TEST_F(Framework, SubclassingADialogItemBindsTheObjectAndKeepsTheControlsBehaviour) {
  CBaseWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CreateWindowExW(0, u"BUTTON", u"go", WS_CHILD | WS_VISIBLE, 10, 10, 80, 30, parent.m_hWnd,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr, nullptr);
  CImageButton button;
  // Binds the existing control with id 7 to the object. Afterwards GetDlgItem returns this object,
  // and clicks on the control still notify the parent.
  ASSERT_TRUE(button.SubclassDlgItem(7, &parent));
  EXPECT_EQ(parent.GetDlgItem(7), &button);
  EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, BS_OWNERDRAW) << "PreSubclassWindow ran";
  Calls().clear();
  InjectMouseDown({20, 20});
  InjectMouseUp({20, 20});
  PumpMessages();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"button 7"}));
  EXPECT_FALSE(button.SubclassDlgItem(8, &parent)) << "no such item";
}

}  // namespace
