// The game window without a display: a fresh window manager per test, an
// owner that records what reaches it, a game window that records its own
// messages, and a stand-in for the browser's window (no engine runs
// headless), so that the layout around it can be seen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/launcher_settings.h"
#include "game/game_dlg.h"
#include "platform/afx/app_message_box.h"
#include "platform/core/menu.h"
#include "platform/core/message_box.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/core/window_rects.h"

namespace kavro::game::testing {

using kavro::test::ClientScreenRect;
using kavro::test::WindowRect;

inline constexpr RECT kScreen{0, 0, 1920, 1080};
inline constexpr RECT kWorkArea{0, 0, 1920, 1040};

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A plain window that records every message; closing it does nothing.
class Owner {
 public:
  static std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
  }
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    if (message == WM_CLOSE) return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  static HWND Make(RECT r, bool visible) {
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXW wc;
      wc.lpfnWndProc = &Proc;
      wc.lpszClassName = u"GameTestOwner";
      RegisterClassExW(&wc);
      registered = true;
    }
    return CreateWindowExW(0, u"GameTestOwner", u"owner", WS_POPUP | (visible ? WS_VISIBLE : 0), r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  }
  static std::vector<Received> Of(HWND hwnd, UINT message) {
    std::vector<Received> out;
    for (const auto& m : Log())
      if (m.hwnd == hwnd && m.message == message) out.push_back(m);
    return out;
  }
};

class RecordingGameDlg : public CGameDlg {
 public:
  std::vector<Received> received;
  using CGameDlg::OnCommand;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    received.push_back({m_hWnd, message, wParam, lParam});
    return CGameDlg::WindowProc(message, wParam, lParam);
  }
};

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetWindowManager();
    Owner::Log().clear();
    platform::SetMessageBoxResponder(nullptr);
    platform::SetMenuResponder(nullptr);
    platform::TakeShownMessageBoxes();
    platform::TakeShownMenus();
    afx::CurrentAppIdentity().name = u"kavro";
    LauncherSettings = LauncherSettingsRecord{};
  }
  void TearDown() override {
    m_game.reset();
    platform::SetMessageBoxResponder(nullptr);
    platform::SetMenuResponder(nullptr);
    LauncherSettings = LauncherSettingsRecord{};
    platform::ResetWindowManager();
  }

  // Creates the game window as the launcher does: owned by `owner` (or by
  // nobody), shown maximised, with a stand-in for the browser's window.
  void Open(HWND owner, bool maximised = true) {
    m_game = std::make_unique<RecordingGameDlg>();
    ASSERT_TRUE(m_game->Create(kGameTemplateId, owner ? CWnd::FromHandle(owner) : nullptr));
    AddStandInBrowser();
    if (maximised) m_game->ShowWindow(SW_SHOWMAXIMIZED);
    platform::PumpMessages();
    m_game->received.clear();
  }

  // The engine cannot make a browser headless; a plain child window takes
  // its place, as the control's window would be.
  void AddStandInBrowser() {
    ASSERT_EQ(m_game->m_browser.GetSafeHwnd(), nullptr);
    const RECT placeholder{0, 0, kGameInitialWidth, kGameInitialHeight};
    ASSERT_TRUE(m_game->m_browser.CWnd::Create(u"STATIC", u"", WS_CHILD | WS_VISIBLE, placeholder, m_game.get(),
                                               static_cast<UINT>(-1)));
  }

  HWND Game() const { return m_game->m_hWnd; }
  // The browser's rectangle in the game window's client coordinates.
  RECT BrowserInClient() const {
    RECT r = WindowRect(m_game->m_browser.m_hWnd);
    ::MapWindowPoints(nullptr, Game(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  RECT Client() const {
    RECT r{};
    ::GetClientRect(Game(), &r);
    return r;
  }
  // Answers every message box with `answer` and keeps what they said.
  void AnswerBoxes(int answer) {
    platform::SetMessageBoxResponder([answer](const platform::MessageBoxRequest&) { return answer; });
  }

  std::unique_ptr<RecordingGameDlg> m_game;
};

}  // namespace kavro::game::testing
