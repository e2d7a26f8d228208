// Dialogs from templates, dialog keys, the modal dialog loop, and menus.
#include "platform/core/dialog.h"

#include <gtest/gtest.h>

#include "platform/core/menu.h"
#include "test_window.h"

using namespace kavro::test;
using namespace kavro::platform;
using kavro::platform::DialogTemplate;

namespace {

// Records WM_INITDIALOG and WM_COMMAND with their wParam, and ends the dialog with the command's
// id when that command is OK or Cancel.
struct DialogLog {
  static std::vector<std::pair<UINT, WPARAM>>& Seen() {
    static std::vector<std::pair<UINT, WPARAM>> seen;
    return seen;
  }
  static INT_PTR Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG || msg == WM_COMMAND) Seen().emplace_back(msg, wp);
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
      EndDialog(hwnd, LOWORD(wp));
      return TRUE;
    }
    // Returns TRUE for WM_INITDIALOG; every other message is reported unhandled and left to
    // default dialog processing.
    return msg == WM_INITDIALOG ? TRUE : FALSE;
  }
};

DialogTemplate Template(DWORD style, WORD points, SHORT cx, SHORT cy) {
  DialogTemplate t;
  t.style = style;
  t.cx = cx;
  t.cy = cy;
  t.font_face = u"MS Shell Dlg";
  t.point_size = points;
  t.caption = u"Dialog";
  return t;
}

class Dialogs : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    DialogLog::Seen().clear();
  }
};

// Horizontal pixels are the units times the font's base width over 4, and vertical pixels the
// units times its base height over 8, rounded. At 8 points the bases are 6 x 13, so 100 x 80 gives
// 150 x 130; at 9 points the bases are 7 x 15, so 300 rows give 300 x 15 / 8 = 562.5, rounded to
// 563.
TEST_F(Dialogs, DialogUnitsBecomePixelsWithTheFontsBaseUnits) {
  struct Case {
    DWORD style;
    WORD points;
    SHORT cx, cy;
    SIZE client;
  } cases[] = {
      {WS_POPUP | DS_SETFONT, 8, 100, 80, {150, 130}},
      {WS_POPUP | DS_SETFONT, 9, 504, 300, {882, 563}},
      {WS_POPUP | DS_SETFONT, 10, 40, 16, {70, 32}},
      {WS_POPUP, 0, 40, 16, {80, 32}},  // no font: the system font's 8 x 16
      {WS_POPUP | WS_CAPTION | DS_SETFONT | DS_FIXEDSYS, 8, 1008, 601, {1512, 977}},
  };
  for (const auto& c : cases) {
    const auto t = Template(c.style, c.points, c.cx, c.cy);
    HWND h = CreateDialogIndirectParamW(nullptr, &t, nullptr, nullptr, 0);
    ASSERT_NE(h, nullptr);
    RECT r;
    GetClientRect(h, &r);
    EXPECT_EQ(r, (RECT{0, 0, c.client.cx, c.client.cy})) << c.points << "pt " << c.cx << "x" << c.cy;
    RECT w = WindowRect(h);
    // Even the widest case, a 1512-wide client plus its frame, must start on the work area, at no
    // negative coordinate.
    EXPECT_GE(w.left, 0) << "kept on the work area";
    EXPECT_GE(w.top, 0);
    DestroyWindow(h);
  }
}

TEST_F(Dialogs, ControlsComeFromTheTemplateAndInitDialogComesLast) {
  auto t = Template(WS_POPUP | DS_SETFONT, 8, 200, 100);
  // Control geometry is in dialog units too. At 8 points, (10, 20, 40, 16) becomes x 15, y 32.5
  // rounded to 33, width 60 and height 26, which is the rectangle checked below.
  t.controls.push_back({IDOK, u"BUTTON", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 20, 40, 16});
  t.controls.push_back({-1, u"STATIC", u"静态", WS_VISIBLE, 0, 0, 0, 17, 8});
  HWND h = CreateDialogIndirectParamW(nullptr, &t, nullptr, &DialogLog::Proc, 0);
  ASSERT_NE(h, nullptr);
  HWND ok = GetDlgItem(h, IDOK);
  ASSERT_NE(ok, nullptr);
  // An id of -1 is kept as given, and GetDlgItem still finds the control by it.
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(h, -1)), -1);
  RECT r = WindowRect(ok);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  EXPECT_EQ(r, (RECT{origin.x + 15, origin.y + 33, origin.x + 75, origin.y + 59}));
  // WM_INITDIALOG must be the first message the procedure records, and it comes after the controls
  // exist; its wParam names the control that gets the focus.
  ASSERT_FALSE(DialogLog::Seen().empty());
  EXPECT_EQ(DialogLog::Seen()[0].first, static_cast<UINT>(WM_INITDIALOG));
  EXPECT_EQ(DialogLog::Seen()[0].second, reinterpret_cast<WPARAM>(ok)) << "the first tab stop";
  EXPECT_FALSE(IsWindowVisible(h)) << "not WS_VISIBLE in the template";
}

TEST_F(Dialogs, EnterAndEscapeGiveOkAndCancel) {
  auto t = Template(WS_POPUP | WS_VISIBLE | DS_SETFONT, 8, 200, 100);
  struct Case {
    int vk;
    INT_PTR result;
  } cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
  for (const auto& c : cases) {
    // The idle handler is where input enters the running modal loop: it injects the key once the
    // loop has nothing else to do.
    SetIdleHandler([&] {
      InjectKey(c.vk);
      return true;
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, nullptr, &DialogLog::Proc, 0), c.result) << c.vk;
  }
}

TEST_F(Dialogs, CloseEndsTheModalLoopAsCancelAndTheOwnerIsDisabledMeanwhile) {
  HWND owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 500, 500});
  auto t = Template(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 8, 100, 50);
  bool owner_enabled = true;
  SetIdleHandler([&] {
    owner_enabled = IsWindowEnabled(owner);
    // By the time the loop is idle the dialog is the active window, and closing it must end the
    // loop.
    PostMessageW(GetActiveWindow(), WM_CLOSE, 0, 0);
    return true;
  });
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, owner, &DialogLog::Proc, 0), IDCANCEL);
  // This value was captured inside the loop, so it shows the owner was disabled while the dialog
  // ran; after the return the owner is enabled and active again.
  EXPECT_FALSE(owner_enabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(TopLevelWindowsInZOrder().size(), 1u) << "the dialog is destroyed";
}

TEST_F(Dialogs, AModalLoopThatCanGetNoMoreMessagesEndsWithMinusOne) {
  auto t = Template(WS_POPUP | DS_SETFONT, 8, 100, 50);
  // Without an idle handler or any input, the loop has nothing to wait for, so it returns -1 and
  // still destroys the dialog.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, nullptr, &DialogLog::Proc, 0), -1);
  EXPECT_TRUE(TopLevelWindowsInZOrder().empty());
}

// What the resource layer hands the window manager: templates by id.
class TestTemplates final : public TemplateSource {
 public:
  // Answers only kDialogId. Any other id gets no template, and creation by that id then fails.
  std::optional<DialogTemplate> FindDialog(UINT id) const override {
    if (id != kDialogId) return std::nullopt;
    DialogTemplate t = Template(WS_POPUP | WS_THICKFRAME | DS_SETFONT, 9, 200, 100);
    t.controls.push_back({-1, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 10, 10, 17, 8});
    return t;
  }
  std::optional<MenuTemplate> FindMenu(UINT id) const override {
    if (id != kMenuId) return std::nullopt;
    MenuTemplate menu;
    // A single popup entry holding three commands, with the middle one checked.
    menu.items.push_back(
        {0, u"", MF_POPUP, {{32780, u"one", 0, {}}, {32781, u"two", MF_CHECKED, {}}, {32782, u"three", 0, {}}}});
    return menu;
  }
  static constexpr UINT kDialogId = 130;
  static constexpr UINT kMenuId = 147;
};

// Installs the test source for its own lifetime and uninstalls it on destruction, so later tests
// start without one. Copying is deleted so that no second object can uninstall the source early.
class InstalledTemplates {
 public:
  InstalledTemplates() { SetTemplateSource(&m_source); }
  ~InstalledTemplates() { SetTemplateSource(nullptr); }
  InstalledTemplates(const InstalledTemplates&) = delete;
  InstalledTemplates& operator=(const InstalledTemplates&) = delete;

 private:
  TestTemplates m_source;
};

TEST_F(Dialogs, TemplatesByIdComeFromTheInstalledSource) {
  EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(130), nullptr, nullptr, 0), nullptr) << "no source yet";
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(147)), nullptr) << "no source yet";
  InstalledTemplates installed;
  HWND h = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(130), nullptr, nullptr, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(GetDlgItem(h, -1), nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & WS_THICKFRAME, WS_THICKFRAME);
  EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(9999), nullptr, nullptr, 0), nullptr);
  // The modal form reports an unknown id as -1 rather than as a null handle.
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(9999), nullptr, nullptr, 0), -1);
}

class Menus : public WindowTest {};

TEST_F(Menus, TemplateMenuCheckMarksAndTrackingPostTheChoice) {
  InstalledTemplates installed;
  HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(147));
  ASSERT_NE(bar, nullptr);
  HMENU popup = GetSubMenu(bar, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetMenuItemCount(popup), 3);
  EXPECT_EQ(GetMenuItemID(popup, 1), 32781u);
  // CheckMenuItem returns the previous state, so the template's check mark comes back before it is
  // cleared.
  EXPECT_EQ(CheckMenuItem(popup, 32781, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(GetMenuState(popup, 32781, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // No item has command 1, and a missing item is reported as -1.
  EXPECT_EQ(CheckMenuItem(popup, 1, MF_BYCOMMAND), static_cast<DWORD>(-1));

  HWND owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // Only a choice that names an item posts WM_COMMAND to the owner. A choice of 0, meaning nothing
  // was chosen, and 4242, which is no item, post nothing and make TrackPopupMenu return FALSE.
  struct Case {
    UINT choice;
    bool posted;
  } cases[] = {{32782, true}, {0, false}, {4242, false}};
  for (const auto& c : cases) {
    // The responder picks the menu's result and checks that the menu was opened at the requested
    // screen point.
    SetMenuResponder([&](const MenuRequest& r) {
      EXPECT_EQ(r.at, (POINT{40, 13}));
      return c.choice;
    });
    TestWindows::Log().clear();
    EXPECT_EQ(TrackPopupMenu(popup, 0, 40, 13, 0, owner, nullptr), c.posted ? TRUE : FALSE);
    PumpMessages();
    const auto commands = TestWindows::Of(owner, WM_COMMAND);
    ASSERT_EQ(commands.size(), c.posted ? 1u : 0u) << c.choice;
    if (c.posted) {
      EXPECT_EQ(commands[0].wparam, c.choice);
    }
  }
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(popup)) << "submenus go with their menu";
}

}  // namespace

namespace {

// The default erase asks the procedure for WM_CTLCOLORDLG and fills the client area with the brush
// it returns, while the third paint hook records each fill. 100 x 40 units at 8 points give the
// 150 x 65 rectangle.
TEST_F(Dialogs, ADialogErasesWithTheBrushItsColourMessageNames) {
  struct Fill {
    HDC dc;
    RECT rect;
    HBRUSH brush;
  };
  std::vector<Fill> fills;
  SetPaintHooks({nullptr, nullptr, [&](HDC dc, const RECT& r, HBRUSH b) { fills.push_back({dc, r, b}); }});
  // These handles are only compared for identity.
  HBRUSH key_brush = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(0x5C5C));
  struct Proc {
    static INT_PTR Run(HWND, UINT msg, WPARAM, LPARAM) {
      return msg == WM_CTLCOLORDLG ? static_cast<INT_PTR>(0x5C5C) : FALSE;
    }
  };
  auto t = Template(WS_POPUP | DS_SETFONT, 8, 100, 40);
  HWND h = CreateDialogIndirectParamW(nullptr, &t, nullptr, &Proc::Run, 0);
  HDC dc = reinterpret_cast<HDC>(static_cast<UINT_PTR>(0x1234));
  EXPECT_TRUE(SendMessageW(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].dc, dc);
  EXPECT_EQ(fills[0].rect, (RECT{0, 0, 150, 65}));
  EXPECT_EQ(fills[0].brush, key_brush);
}

}  // namespace
