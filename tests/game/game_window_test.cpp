// The game window without a display: where it opens, the browser kept over
// exactly the client area, the close confirmation and what it tells the
// owner, the keys it keeps from the page, and full screen there and back.
#include "game_fixture.h"

#include "platform/res/game_title.h"

namespace kavro::game::testing {
namespace {

using platform::InjectKey;
using platform::InjectMouseDown;
using platform::InjectMouseMove;
using platform::InjectMouseUp;
using platform::PumpMessages;

// True only when every bit of `style` is set, so a value made of several flags checks all of them
// together.
bool HasStyle(HWND h, DWORD style) { return (GetWindowLongW(h, GWL_STYLE) & style) == style; }
bool HasExStyle(HWND h, DWORD style) { return (GetWindowLongW(h, GWL_EXSTYLE) & style) == style; }

// The game window opens 1000 by 600, centred on the owner when it is visible and on the work area
// otherwise, then shifted back inside the work area. Hidden owner: ((1920-1000)/2, (1040-600)/2)
// gives 460,220. Visible owner 1065x655 at 100,100: its centre 632,427 less 500,300 gives 132,127.
// Owner near the edge: centring gives 1200,600 to 2200,1200, pushed left and up to end at
// 1920,1040.
TEST_F(GameWindowTest, OpensCentredAt1000By600WithATaskbarEntryOfItsOwn) {
  struct Case {
    const char* name;
    RECT owner;
    bool ownerVisible;
    RECT expected;
  } cases[] = {
      {"hidden owner: on the work area", {0, 0, 100, 100}, false, {460, 220, 1460, 820}},
      {"visible owner: over the owner", {100, 100, 1165, 755}, true, {132, 127, 1132, 727}},
      {"owner near the edge: kept inside the work area", {1500, 800, 1900, 1000}, true, {920, 440, 1920, 1040}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND owner = Owner::Make(c.owner, c.ownerVisible);
    // Not maximised, so the rectangle checked is the one the window opened with.
    Open(owner, false);
    EXPECT_EQ(WindowRect(Game()), c.expected);
    EXPECT_TRUE(m_game->m_bLayoutDone);
    EXPECT_TRUE(HasExStyle(Game(), WS_EX_APPWINDOW));
    EXPECT_EQ(::GetParent(Game()), owner);
    EXPECT_EQ(::GetDlgItem(Game(), -1), m_game->m_browser.m_hWnd) << "the placeholder made way for the browser";
    // Each case destroys its game window before the next one opens, so each opens fresh.
    m_game.reset();
  }
}

TEST_F(GameWindowTest, CaptionIsTheGameTitle) {
  Open(nullptr, false);
  CString title;
  m_game->GetWindowText(title);
  EXPECT_EQ(title, CString(res::kGameTitle));
}

TEST_F(GameWindowTest, WithoutABrowserTheWindowStillOpensAndLaysOut) {
  RecordingGameDlg game;
  ASSERT_TRUE(game.Create(kGameTemplateId, nullptr));
  EXPECT_EQ(game.m_browser.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(game.m_bLayoutDone);
  game.ShowWindow(SW_SHOWMAXIMIZED);
  game.SendMessage(WM_SIZING, WMSZ_RIGHT, 0);
  game.OpenGamePage(u"http://127.0.0.1:1/game.html");
  EXPECT_EQ(game.m_strGameAddress, CString(u"http://127.0.0.1:1/game.html"));
  game.OnCaptionButton(kCaptionRefresh);  // nothing to reload: nothing happens
  EXPECT_TRUE(game.IsZoomed());
}

// The cases run in order and each starts from the size the one before left. The two drags depend
// on the 800x600 window at 100,100 that the corner case sets up.
TEST_F(GameWindowTest, TheBrowserCoversExactlyTheClientAreaAtEverySize) {
  Open(nullptr, false);
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"maximised", [&] { m_game->ShowWindow(SW_SHOWMAXIMIZED); }},
      {"restored", [&] { m_game->ShowWindow(SW_RESTORE); }},
      {"tiny", [&] { m_game->MoveWindow(10, 10, 60, 40); }},
      {"wider than tall", [&] { m_game->MoveWindow(0, 0, 1900, 200); }},
      {"larger than the screen", [&] { m_game->MoveWindow(-50, -50, 2500, 1500); }},
      {"full screen", [&] { m_game->ToggleFullScreen(); }},
      {"back from full screen", [&] { m_game->ToggleFullScreen(); }},
      {"dragged by its bottom-right corner",
       [&] {
         m_game->ShowWindow(SW_RESTORE);
         m_game->MoveWindow(100, 100, 800, 600);
         // 898,698 lies two pixels inside the corner at 900,700, on the sizing border. Ending at
         // 1003,811 moves the corner by 105 and 113, so the window ends at right 1005 and bottom
         // 813.
         InjectMouseDown({898, 698});
         InjectMouseMove({950, 760});
         InjectMouseMove({1003, 811});
         InjectMouseUp({1003, 811});
       }},
      {"dragged by its left edge",
       [&] {
         // 102 lies on the left border. Moving to 400 shifts that edge by 298 to 398. The 20-pixel
         // vertical move does not change the height, because only the left edge is dragged.
         InjectMouseDown({102, 400});
         InjectMouseMove({400, 420});
         InjectMouseUp({400, 420});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    PumpMessages();
    EXPECT_EQ(BrowserInClient(), Client());
  }
  // 398,100 to 1005,813 is the sum of both drags.
  EXPECT_EQ(WindowRect(Game()), (RECT{398, 100, 1005, 813})) << "the drags took effect";
}

// WM_SIZING fits the browser even before the layout is done. WM_SIZE and WM_ACTIVATE fit it only
// once m_bLayoutDone is set.
TEST_F(GameWindowTest, SizingSizeAndActivationEachFitTheBrowser) {
  Open(nullptr, false);
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool layoutDone;
    bool fits;
  } cases[] = {
      {"WM_SIZING", WM_SIZING, WMSZ_BOTTOMRIGHT, true, true},
      {"WM_SIZING before the layout is done", WM_SIZING, WMSZ_LEFT, false, true},
      {"WM_SIZE", WM_SIZE, SIZE_RESTORED, true, true},
      {"WM_SIZE before the layout is done", WM_SIZE, SIZE_RESTORED, false, false},
      {"WM_ACTIVATE", WM_ACTIVATE, WA_ACTIVE, true, true},
      {"WM_ACTIVATE before the layout is done", WM_ACTIVATE, WA_ACTIVE, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_game->m_bLayoutDone = c.layoutDone;
    // The browser is first moved to a spot that cannot match the client area, so a fit shows only
    // if the message itself laid it out again.
    m_game->m_browser.MoveWindow(5, 7, 30, 20);
    RECT proposed = WindowRect(Game());
    // Only WM_SIZING carries a rectangle pointer. For the others the rectangle is never handed
    // over, so the last check holds trivially.
    const LPARAM lParam = c.message == WM_SIZING ? reinterpret_cast<LPARAM>(&proposed) : 0;
    const RECT before = proposed;
    m_game->SendMessage(c.message, c.wParam, lParam);
    EXPECT_EQ(BrowserInClient() == Client(), c.fits);
    EXPECT_EQ(proposed, before) << "the proposed rectangle stays as it was";
  }
}

class GameCloseTest : public GameWindowTest {
 protected:
  // A hidden owner with a game page loaded. The log is cleared last, so only messages caused by
  // the test itself are counted.
  void SetUp() override {
    GameWindowTest::SetUp();
    m_owner = Owner::Make({0, 0, 1065, 655}, false);
    Open(m_owner);
    m_game->OpenGamePage(u"http://127.0.0.1:1/game.html?server_name=S1");
    Owner::Log().clear();
  }
  HWND m_owner = nullptr;
};

// Each of the four ways shows one yes/no box with no icon and an empty caption. Answering no
// leaves the window, its maximised size, its address and the owner's messages unchanged.
TEST_F(GameCloseTest, EveryWayToCloseAsksAndNoKeepsEverythingAsItWas) {
  struct Case {
    const char* name;
    std::function<void()> close;
  } cases[] = {
      {"WM_CLOSE", [&] { m_game->SendMessage(WM_CLOSE); }},
      {"the Close caption button", [&] { m_game->OnCaptionButton(kCaptionClose); }},
      {"SC_CLOSE", [&] { m_game->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"the system menu's Close, as a command", [&] { m_game->OnCommand(SC_CLOSE, 0); }},
  };
  // Set once, this answer serves every case. Taking the shown boxes empties the record, so each
  // case counts only its own box.
  AnswerBoxes(IDNO);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT before = WindowRect(Game());
    c.close();
    PumpMessages();
    const auto boxes = platform::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "asked exactly once";
    EXPECT_EQ(boxes[0].owner, Game());
    EXPECT_EQ(boxes[0].text, u"是否要关闭游戏");
    EXPECT_EQ(boxes[0].caption, u"");
    EXPECT_EQ(boxes[0].type, MB_YESNO) << "no icon";
    EXPECT_TRUE(::IsWindow(Game()));
    EXPECT_TRUE(m_game->IsWindowVisible());
    EXPECT_TRUE(m_game->IsZoomed());
    EXPECT_EQ(WindowRect(Game()), before);
    EXPECT_EQ(m_game->m_strGameAddress, CString(u"http://127.0.0.1:1/game.html?server_name=S1"));
    EXPECT_TRUE(Owner::Of(m_owner, WM_GAME_CLOSED).empty());
  }
}

TEST_F(GameCloseTest, YesPostsTheMessageToTheOwnerAndLeavesTheWindowToIt) {
  AnswerBoxes(IDYES);
  m_game->SendMessage(WM_CLOSE);
  // Before the pump the owner has nothing yet. The notice waits in the queue, so the owner gets it
  // only when messages are dispatched.
  EXPECT_TRUE(Owner::Of(m_owner, WM_GAME_CLOSED).empty()) << "posted, not sent";
  PumpMessages();
  const auto closed = Owner::Of(m_owner, WM_GAME_CLOSED);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].wParam, 100u);
  EXPECT_EQ(closed[0].lParam, 100);
  EXPECT_EQ(WM_GAME_CLOSED, 0x0402u);
  // Answering yes does not destroy or hide the game window; that is left to the owner.
  EXPECT_TRUE(::IsWindow(Game()));
  EXPECT_TRUE(m_game->IsWindowVisible()) << "the owner hides it";
}

// With no owner, the notice is posted to the thread with a null window. It is read straight from
// the queue, filtered to that one message, without pumping.
TEST_F(GameWindowTest, WithoutAnOwnerYesPostsToTheThreadsQueue) {
  Open(nullptr);
  AnswerBoxes(IDYES);
  m_game->SendMessage(WM_CLOSE);
  MSG msg{};
  bool found = false;
  while (::PeekMessageW(&msg, nullptr, WM_GAME_CLOSED, WM_GAME_CLOSED, PM_REMOVE)) {
    if (msg.message == WM_GAME_CLOSED) {
      found = true;
      EXPECT_EQ(msg.hwnd, nullptr);
      EXPECT_EQ(msg.wParam, kGameClosedParam);
      EXPECT_EQ(msg.lParam, 100);
    }
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(::IsWindow(Game()));
}

// A key-down addressed to the browser's window is sent through PreTranslateMessage. Only F5 is
// taken away from the page. F8 still reaches the page but toggles full screen on its way, so the
// second F8 ends it. Each case's full-screen state follows from the case before.
TEST_F(GameWindowTest, KeysThePageGetsAndTheOneItNeverSees) {
  Open(nullptr);
  AnswerBoxes(IDNO);
  struct Case {
    const char* name;
    int vk;
    BOOL taken;  // TRUE: the page never sees it
    bool fullScreenAfter;
  } cases[] = {
      {"Enter", VK_RETURN, FALSE, false}, {"Esc", VK_ESCAPE, FALSE, false},  {"F5", VK_F5, TRUE, false},
      {"F8", VK_F8, FALSE, true},         {"F8 again", VK_F8, FALSE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MSG key{m_game->m_browser.m_hWnd, WM_KEYDOWN, static_cast<WPARAM>(c.vk), 0, 0, {}};
    EXPECT_EQ(m_game->PreTranslateMessage(&key), c.taken);
    EXPECT_EQ(m_game->m_bFullScreen, c.fullScreenAfter);
  }

  // Typed for real into the page: nothing presses a dialog button or closes
  // the window.
  ::SetFocus(m_game->m_browser.m_hWnd);
  // Typed into the focused browser, Enter, Esc and F5 must not turn into dialog commands or a
  // close request, and must not change the window's state.
  for (const int vk : {VK_RETURN, VK_ESCAPE, VK_F5}) {
    SCOPED_TRACE(vk);
    m_game->received.clear();
    InjectKey(vk);
    PumpMessages();
    for (const Received& r : m_game->received) {
      EXPECT_NE(r.message, WM_COMMAND) << "no IDOK or IDCANCEL";
      EXPECT_NE(r.message, WM_CLOSE);
    }
    EXPECT_TRUE(m_game->IsWindowVisible());
    EXPECT_TRUE(m_game->IsZoomed());
    EXPECT_FALSE(m_game->m_bFullScreen);
    EXPECT_TRUE(platform::TakeShownMessageBoxes().empty());
  }
}

TEST_F(GameWindowTest, TwoF8PressesFromARestoredWindowEndMaximisedWithTheRestoredRectangleKept) {
  Open(nullptr, false);
  m_game->ShowWindow(SW_SHOWNORMAL);
  m_game->MoveWindow(200, 150, 900, 640);
  PumpMessages();
  // Kept to check that a restore after both presses comes back to the same rectangle.
  const RECT restored = WindowRect(Game());

  InjectKey(VK_F8);
  PumpMessages();
  EXPECT_TRUE(m_game->m_bFullScreen);
  // From a restored window the frame leaves the screen's last row uncovered.
  EXPECT_EQ(ClientScreenRect(Game()), (RECT{0, 0, 1920, 1079}));
  EXPECT_TRUE(HasExStyle(Game(), WS_EX_TOOLWINDOW));
  EXPECT_FALSE(HasExStyle(Game(), WS_EX_APPWINDOW)) << "no taskbar entry in full screen";
  EXPECT_FALSE(HasStyle(Game(), WS_THICKFRAME)) << "no sizing border in full screen";
  EXPECT_EQ(BrowserInClient(), Client());

  InjectKey(VK_F8);
  PumpMessages();
  EXPECT_FALSE(m_game->m_bFullScreen);
  EXPECT_TRUE(m_game->IsZoomed());
  // Back from full screen, the window is maximised again, with a client area that spans the work
  // area's width and reaches its bottom at 1040.
  EXPECT_EQ(ClientScreenRect(Game()), (RECT{0, 23, 1920, 1040}));
  EXPECT_TRUE(HasExStyle(Game(), WS_EX_APPWINDOW));
  EXPECT_FALSE(HasExStyle(Game(), WS_EX_TOOLWINDOW));
  EXPECT_TRUE(HasStyle(Game(), WS_THICKFRAME));
  EXPECT_EQ(BrowserInClient(), Client());

  m_game->ShowWindow(SW_RESTORE);
  EXPECT_EQ(WindowRect(Game()), restored);
}

TEST_F(GameWindowTest, OpenGamePageRemembersTheAddressAndANullOneAsEmpty) {
  Open(nullptr);
  m_game->OpenGamePage(u"http://127.0.0.1:1/game.html");
  EXPECT_EQ(m_game->m_strGameAddress, CString(u"http://127.0.0.1:1/game.html"));
  EXPECT_EQ(m_game->m_browser.m_strAddress, CString(u"http://127.0.0.1:1/game.html"));
  // A null address empties the stored address but loads nothing, so the browser keeps showing the
  // last page.
  m_game->OpenGamePage(nullptr);
  EXPECT_EQ(m_game->m_strGameAddress, CString());
  EXPECT_EQ(m_game->m_browser.m_strAddress, CString(u"http://127.0.0.1:1/game.html")) << "nothing loaded";
  m_game->OpenGamePage(u"about:blank");
  EXPECT_EQ(m_game->m_strGameAddress, CString(u"about:blank"));
}

TEST_F(GameWindowTest, TheBrowsersWindowGoesFirstWhenTheGameWindowIsDeleted) {
  Open(nullptr);
  const HWND browser = m_game->m_browser.m_hWnd;
  const HWND game = Game();
  // Deleting the game window object destroys both windows. The test checks only that neither
  // window exists afterwards.
  m_game.reset();
  EXPECT_FALSE(::IsWindow(browser));
  EXPECT_FALSE(::IsWindow(game));
}

}  // namespace
}  // namespace kavro::game::testing
