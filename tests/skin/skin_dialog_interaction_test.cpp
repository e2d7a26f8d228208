// The skinned dialog frame under the pointer: what acts as caption, hot
// tracking of the caption buttons, their actions on release, the system menu
// behind the icon, system commands from commands, the notification-area
// icon and its callback.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/menu.h"
#include "skin_dialog_fixture.h"

namespace kavro::skin::testing {
namespace {

using platform::AdvanceClock;
using platform::InjectDoubleClick;
using platform::InjectMouseDown;
using platform::InjectMouseMove;
using platform::InjectMouseUp;
using platform::PumpMessages;

// A caption point that is no button, on the screen.
constexpr POINT kCaptionPoint{400, 112};

// Looks a button up by position id - 1, because the buttons are stored in id order (Close, id 1,
// is at index 0). It then checks that the window's current composed picture shows the hot bitmap,
// unscaled, at the button's top-left corner in window coordinates.
bool IsHot(const TestSkinDialog& d, int id) {
  const CaptionButton* b = d.m_buttons[static_cast<std::size_t>(id - 1)];
  return ShowsBitmapAt(gdi::ComposeWindowPicture(d.m_hWnd), static_cast<HBITMAP>(b->hot.GetSafeHandle()),
                       {b->rect.left, b->rect.top});
}

// Same lookup as IsHot, checked against the normal bitmap. A button whose rectangle is empty is
// compared at (0, 0), so callers skip the buttons that have no place.
bool IsNormal(const TestSkinDialog& d, int id) {
  const CaptionButton* b = d.m_buttons[static_cast<std::size_t>(id - 1)];
  return ShowsBitmapAt(gdi::ComposeWindowPicture(d.m_hWnd), static_cast<HBITMAP>(b->normal.GetSafeHandle()),
                       {b->rect.left, b->rect.top});
}

// Counts the drawing on one window.
class PixelWatch : public platform::WindowObserver {
 public:
  // Registration lasts exactly as long as the object, so a watch must stay in scope for the whole
  // span it counts.
  explicit PixelWatch(HWND hwnd) : m_hwnd(hwnd) { platform::AddWindowObserver(this); }
  ~PixelWatch() override { platform::RemoveWindowObserver(this); }
  void OnPixelsChanged(HWND hwnd, const RECT&) override {
    // Drawing on any other window is ignored; each notification counts as one change, whatever its
    // rectangle.
    if (hwnd == m_hwnd) ++changes;
  }
  int changes = 0;

 private:
  HWND m_hwnd;
};

using SkinDialogHitTest = SkinDialogTest;

// Points are screen coordinates for the 800 x 600 window at (100, 100), whose client area starts
// at y 123. Client rows 0 and 27 (y 123 and 150) still answer HTCAPTION; row 28 (y 151) is client.
// The places where the system would put its boxes answer plain caption, so those boxes have no hit
// areas.
TEST_F(SkinDialogHitTest, CaptionBandSizingBordersAndNoSystemBoxes) {
  struct Case {
    const char* name;
    POINT pt;
    LRESULT code;
  } cases[] = {
      {"client row 0", {300, 123}, HTCAPTION},
      {"client row 27", {300, 150}, HTCAPTION},
      {"client row 28", {300, 151}, HTCLIENT},
      {"the system's close box", {880, 115}, HTCAPTION},
      {"the system's maximise box", {850, 115}, HTCAPTION},
      {"the system's minimise box", {800, 115}, HTCAPTION},
      {"the system's menu box", {115, 115}, HTCAPTION},
      {"plain caption", {500, 115}, HTCAPTION},
      {"left border", {102, 400}, HTLEFT},
      {"right border", {898, 400}, HTRIGHT},
      {"top border", {500, 102}, HTTOP},
      {"bottom border", {500, 698}, HTBOTTOM},
      {"bottom-right corner", {898, 698}, HTBOTTOMRIGHT},
      {"outside", {1000, 400}, HTNOWHERE},
  };
  // MAKELPARAM packs x into the low word and y into the high word, as WM_NCHITTEST expects.
  for (const auto& c : cases)
    EXPECT_EQ(m_dialog->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.code) << c.name;
  // The system's own caption drawing messages are answered and go no further.
  EXPECT_EQ(m_dialog->SendMessage(0x00AE, 0, 0), 1);
  EXPECT_EQ(m_dialog->SendMessage(0x00AF, 0, 0), 1);
}

// Each drag moves the pointer by (+50, +40), so a drag that takes moves the window from (100, 100,
// 900, 700) to (150, 140, 950, 740). A press on client row 28 leaves it where it was.
TEST_F(SkinDialogHitTest, TheTop28ClientRowsDragTheWindowAndDoubleClickMaximises) {
  struct Case {
    int clientY;
    RECT after;
  } cases[] = {
      {0, {150, 140, 950, 740}},
      {27, {150, 140, 950, 740}},
      {28, kNormalWindow},
  };
  for (const auto& c : cases) {
    // The window is put back before every case, so one case's drag never carries into the next.
    m_dialog->MoveWindow(100, 100, 800, 600);
    const POINT from{300, kNormalClient.top + c.clientY};
    InjectMouseDown(from);
    InjectMouseMove({from.x + 20, from.y + 10});
    InjectMouseMove({from.x + 50, from.y + 40});
    InjectMouseUp({from.x + 50, from.y + 40});
    PumpMessages();
    EXPECT_EQ(WindowRect(Hwnd()), c.after) << "client row " << c.clientY;
    // Presses in successive cases are a second apart on the injected clock, so they cannot pair
    // into a double click.
    AdvanceClock(1000);
  }
  m_dialog->MoveWindow(100, 100, 800, 600);
  InjectDoubleClick({300, kNormalClient.top + 10});
  PumpMessages();
  EXPECT_TRUE(m_dialog->IsZoomed());
  AdvanceClock(1000);
  // While maximised, screen y 12 lies in the caption strip, so this double click restores the
  // window.
  InjectDoubleClick({960, 12});
  PumpMessages();
  EXPECT_FALSE(m_dialog->IsZoomed());
  EXPECT_EQ(WindowRect(Hwnd()), kNormalWindow);
}

TEST_F(SkinDialogHitTest, ACaptionDragPostsAReleaseAtItsStartToTheCaption) {
  const POINT from{kCaptionPoint};
  InjectMouseDown(from);
  InjectMouseMove({from.x + 30, from.y + 5});
  InjectMouseUp({from.x + 30, from.y + 5});
  PumpMessages();
  // A 30 x 5 drag from (400, 112) moves the window by the same amount: (100, 100) becomes (130,
  // 105).
  EXPECT_EQ(WindowRect(Hwnd()), (RECT{130, 105, 930, 705}));
  bool posted = false;
  // Only the last matching release decides the result: it must carry the press point, not the
  // point where the drag ended.
  for (const Received& r : m_dialog->received)
    if (r.message == WM_NCLBUTTONUP && r.wParam == SC_MOVE + HTCAPTION) posted = r.lParam == MAKELPARAM(from.x, from.y);
  EXPECT_TRUE(posted);
  // A caption drag must not reach any button's action.
  EXPECT_TRUE(m_dialog->clicked.empty());
}

using SkinDialogHotTracking = SkinDialogTest;

TEST_F(SkinDialogHotTracking, FromButtonToButtonAndOffInOneStepEach) {
  PixelWatch watch(Hwnd());
  InjectMouseMove(ButtonCentre(kCaptionClose));
  PumpMessages();
  // One move onto Close makes it the hot button and redraws it hot, without touching its
  // neighbour.
  EXPECT_EQ(m_dialog->m_nHotButton, kCaptionClose);
  EXPECT_TRUE(IsHot(*m_dialog, kCaptionClose));
  EXPECT_TRUE(IsNormal(*m_dialog, kCaptionMaximize));

  // Moving straight from one button to another swaps the hot state in a single move: the old
  // button is drawn normal again.
  InjectMouseMove(ButtonCentre(kCaptionMaximize));
  PumpMessages();
  EXPECT_EQ(m_dialog->m_nHotButton, kCaptionMaximize);
  EXPECT_TRUE(IsNormal(*m_dialog, kCaptionClose));
  EXPECT_TRUE(IsHot(*m_dialog, kCaptionMaximize));

  InjectMouseMove(kCaptionPoint);
  PumpMessages();
  EXPECT_EQ(m_dialog->m_nHotButton, 0);
  // Restore is skipped because in the normal state its rectangle is empty and it is never drawn.
  for (int id = 1; id <= 11; ++id)
    if (id != kCaptionRestore) {
      EXPECT_TRUE(IsNormal(*m_dialog, id)) << id;
    }

  // The counter is zeroed only after the hot state is cleared. Moves over the caption and over the
  // client rows that act as caption must then cause no drawing at all.
  watch.changes = 0;
  InjectMouseMove({kCaptionPoint.x + 10, kCaptionPoint.y + 2});
  InjectMouseMove({300, kNormalClient.top + 10});  // the client rows that act as caption
  PumpMessages();
  EXPECT_EQ(watch.changes, 0) << "moves outside the buttons draw nothing";
}

TEST_F(SkinDialogHotTracking, ARepaintShowsTheHotButtonNormalUntilTheMouseComesBack) {
  InjectMouseMove(ButtonCentre(kCaptionSettings));
  PumpMessages();
  ASSERT_TRUE(IsHot(*m_dialog, kCaptionSettings));
  // A full non-client repaint draws every button normal. m_nHotButton still names Settings, so a
  // move that stays on that button changes nothing.
  Repaint();
  EXPECT_TRUE(IsNormal(*m_dialog, kCaptionSettings));
  EXPECT_EQ(m_dialog->m_nHotButton, kCaptionSettings);
  const POINT centre = ButtonCentre(kCaptionSettings);
  // A 3-pixel step from the centre stays on the same button.
  InjectMouseMove({centre.x + 3, centre.y});
  PumpMessages();
  EXPECT_TRUE(IsNormal(*m_dialog, kCaptionSettings)) << "still on the same button";
  InjectMouseMove(kCaptionPoint);
  // Leaving the button and coming back is what redraws it hot.
  InjectMouseMove(centre);
  PumpMessages();
  EXPECT_TRUE(IsHot(*m_dialog, kCaptionSettings));
}

using SkinDialogButtons = SkinDialogTest;

// The button under the release acts, not the one that was pressed. Pressing Close and releasing on
// Maximize maximises, and a release off every button does nothing.
TEST_F(SkinDialogButtons, AButtonActsWhenReleasedOverIt) {
  struct Case {
    const char* name;
    int pressed;
    int releasedOn;  // 0: the plain caption
    std::vector<int> acted;
    bool zoomed, iconic;
  } cases[] = {
      {"press and release on Minimize", kCaptionMinimize, kCaptionMinimize, {kCaptionMinimize}, false, true},
      {"press on Minimize, release off every button", kCaptionMinimize, 0, {}, false, false},
      {"press on Close, release on Maximize", kCaptionClose, kCaptionMaximize, {kCaptionMaximize}, true, false},
      {"press and release on a subclass's button", kCaptionPay, kCaptionPay, {kCaptionPay}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts restored, since an earlier case may have left the window minimised or
    // maximised.
    m_dialog->ShowWindow(SW_RESTORE);
    m_dialog->clicked.clear();
    const RECT before = WindowRect(Hwnd());
    const POINT release = c.releasedOn ? ButtonCentre(c.releasedOn) : kCaptionPoint;
    InjectMouseDown(ButtonCentre(c.pressed));
    InjectMouseMove(release);
    InjectMouseUp(release);
    PumpMessages();
    EXPECT_EQ(m_dialog->clicked, c.acted);
    EXPECT_EQ(m_dialog->IsZoomed() != FALSE, c.zoomed);
    EXPECT_EQ(m_dialog->IsIconic() != FALSE, c.iconic);
    // Only in cases that change neither state does the rectangle prove that a press on a button
    // never started a caption drag.
    if (!c.zoomed && !c.iconic) {
      EXPECT_EQ(WindowRect(Hwnd()), before) << "a press on a button never moves";
    }
    AdvanceClock(1000);
  }
}

TEST_F(SkinDialogButtons, CloseAndMinimiseGoThroughSystemCommandsRestoreUndoesMaximise) {
  // The message log is cleared before each click, so sent() sees only the messages that click
  // caused.
  auto click = [&](int id) {
    m_dialog->received.clear();
    InjectMouseDown(ButtonCentre(id));
    InjectMouseUp(ButtonCentre(id));
    PumpMessages();
    AdvanceClock(1000);
  };
  auto sent = [&](WPARAM command) {
    for (const Received& r : m_dialog->received)
      if (r.message == WM_SYSCOMMAND && r.wParam == command) return true;
    return false;
  };
  click(kCaptionMaximize);
  EXPECT_TRUE(m_dialog->IsZoomed());
  // Restore has a place only while maximised, so it is clicked right after Maximize.
  click(kCaptionRestore);
  EXPECT_FALSE(m_dialog->IsZoomed());
  EXPECT_EQ(WindowRect(Hwnd()), kNormalWindow);
  click(kCaptionMinimize);
  EXPECT_TRUE(sent(SC_MINIMIZE));
  EXPECT_TRUE(m_dialog->IsIconic());
  // The window is restored first, because the caption buttons cannot be reached while it is
  // minimised.
  m_dialog->ShowWindow(SW_RESTORE);
  click(kCaptionClose);
  EXPECT_TRUE(sent(SC_CLOSE));
  EXPECT_FALSE(m_dialog->IsWindowVisible()) << "a closed dialog ends";
}

using SkinDialogSystemMenu = SkinDialogTest;

// The screen point (12, 10) in window coordinates lies in the icon rectangle (5, 3, 21, 19). A
// menu answer of 0 stands for a dismissed menu and must change nothing. Any other answer has to
// act as the matching system command.
TEST_F(SkinDialogSystemMenu, TheIconOpensItAtTheCursorAndChoicesBecomeSystemCommands) {
  struct Case {
    UINT choice;
    bool zoomed, iconic, visible;
  } cases[] = {
      {0, false, false, true},
      {SC_MAXIMIZE, true, false, true},
      {SC_MINIMIZE, false, true, true},
      {SC_CLOSE, false, false, false},
  };
  const POINT icon = OnScreen({12, 10});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    m_dialog->ShowWindow(SW_RESTORE);
    platform::MenuRequest shown;
    // The responder stands in for the menu's modal loop: it records the request and returns this
    // case's choice at once.
    platform::SetMenuResponder([&](const platform::MenuRequest& r) {
      shown = r;
      return c.choice;
    });
    InjectMouseDown(icon);
    InjectMouseUp(icon);
    PumpMessages();
    EXPECT_EQ(shown.owner, Hwnd());
    EXPECT_EQ(shown.at, icon) << "at the cursor";
    EXPECT_EQ(shown.flags, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON);
    EXPECT_EQ(m_dialog->IsZoomed() != FALSE, c.zoomed);
    EXPECT_EQ(m_dialog->IsIconic() != FALSE, c.iconic);
    EXPECT_EQ(m_dialog->IsWindowVisible() != FALSE, c.visible);
    AdvanceClock(1000);
  }
}

// A WM_COMMAND whose wParam is one of the handled system commands is re-sent as WM_SYSCOMMAND.
// SC_KEYMENU and an unknown id are not.
TEST_F(SkinDialogSystemMenu, CommandsNamingSystemCommandsAreSentOnAsThem) {
  struct Case {
    WPARAM command;
    bool relayed;
  } cases[] = {
      // Move and size from the keyboard: their loops end on Esc.
      {SC_MOVE, true},     {SC_SIZE, true},    {SC_KEYMENU, false}, {1234, false},
      {SC_MAXIMIZE, true}, {SC_RESTORE, true}, {SC_MINIMIZE, true}, {SC_CLOSE, true},
  };
  for (const auto& c : cases) {
    m_dialog->received.clear();
    // An Escape is queued first, so the keyboard move or size loop that the relayed command starts
    // ends at once instead of waiting for input.
    if (c.command == SC_MOVE || c.command == SC_SIZE) platform::InjectKey(VK_ESCAPE);
    m_dialog->SendMessage(WM_COMMAND, c.command, 0);
    bool relayed = false;
    // The log is read before pumping, so only a relay made during SendMessage itself counts.
    for (const Received& r : m_dialog->received) relayed |= r.message == WM_SYSCOMMAND && r.wParam == c.command;
    EXPECT_EQ(relayed, c.relayed) << std::hex << c.command;
    // The pump lets the state change settle before it is checked. SC_CLOSE is the last case, so
    // every earlier command acts on a live window.
    PumpMessages();
    if (c.command == SC_MAXIMIZE) {
      EXPECT_TRUE(m_dialog->IsZoomed());
    } else if (c.command == SC_RESTORE) {
      EXPECT_EQ(WindowRect(Hwnd()), kNormalWindow);
    } else if (c.command == SC_MINIMIZE) {
      EXPECT_TRUE(m_dialog->IsIconic());
    }
  }
  EXPECT_FALSE(m_dialog->IsWindowVisible()) << "SC_CLOSE closed it";
}

using SkinDialogTray = SkinDialogTest;

TEST_F(SkinDialogTray, TrayHidesToOneIconWhoseLeftClickShowsTheWindow) {
  auto clickTray = [&] {
    InjectMouseDown(ButtonCentre(kCaptionTray));
    InjectMouseUp(ButtonCentre(kCaptionTray));
    PumpMessages();
    AdvanceClock(1000);
  };
  clickTray();
  EXPECT_FALSE(m_dialog->IsWindowVisible());
  auto icons = shell::NotifyIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].hwnd, Hwnd());
  EXPECT_EQ(icons[0].id, 128u);
  EXPECT_EQ(icons[0].callback_message, WM_TRAYICON);
  // 0x0401 is WM_USER + 1.
  EXPECT_EQ(WM_TRAYICON, 0x0401u);
  EXPECT_EQ(icons[0].icon, m_dialog->m_hIcon) << "icon 128";
  EXPECT_EQ(icons[0].tip, u"A");

  struct Case {
    WPARAM id;
    LPARAM mouse;
    LRESULT answer;
    bool visible;
  } cases[] = {
      {128, WM_RBUTTONUP, 0, false},
      {5, WM_LBUTTONUP, 1, false},
      {128, WM_LBUTTONUP, 0, true},
  };
  // A right-button release on icon 128 answers 0 and leaves the window hidden. A message for any
  // other icon id answers 1. Only a left-button release on icon 128 shows the window again.
  for (const auto& c : cases) {
    EXPECT_EQ(m_dialog->SendMessage(WM_TRAYICON, c.id, c.mouse), c.answer) << c.id << " " << c.mouse;
    EXPECT_EQ(m_dialog->IsWindowVisible() != FALSE, c.visible) << c.id << " " << c.mouse;
  }

  // Hiding a second time reuses the existing icon instead of adding another.
  clickTray();
  EXPECT_FALSE(m_dialog->IsWindowVisible());
  EXPECT_EQ(shell::NotifyIcons().size(), 1u) << "one icon for the window";
}

TEST_F(SkinDialogTray, ATipKeepsTheFirst127CharactersOfTheTitle) {
  std::u16string title;
  // The title is 200 characters long, cycling a to z.
  for (int i = 0; i < 200; ++i) title += static_cast<char16_t>(u'a' + i % 26);
  m_dialog->SetWindowText(title.c_str());
  InjectMouseDown(ButtonCentre(kCaptionTray));
  InjectMouseUp(ButtonCentre(kCaptionTray));
  PumpMessages();
  const auto icons = shell::NotifyIcons();
  ASSERT_EQ(icons.size(), 1u);
  // 127 characters is what a 128-unit shell tip field holds with its terminator.
  EXPECT_EQ(icons[0].tip, title.substr(0, 127));
}

}  // namespace
}  // namespace kavro::skin::testing
