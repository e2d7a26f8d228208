// A small program for the game window's end-to-end tests: the game window
// on the real display, owned by a plain hidden window, shown maximised with
// the given game page, as the launcher shows it.
//
//   game_window_demo GAME_ADDRESS PAY_ADDRESS [FIRST_ADDRESS]
//
// FIRST_ADDRESS (a login page, say) is loaded before the game page. The
// program prints READY once the window is shown, then whenever they change
//   RECT <window rect>   STATE normal|maximized|minimized|fullscreen|hidden
//   TASKBAR own|none     CLIENT <width> <height>   PAGE <width> <height>
// and GAME_CLOSED <wParam> <lParam> when the owner is told that the user
// closed the game, after which it ends with 0.
#include <cstdio>
#include <string>

#include "app/launcher_settings.h"
#include "desktop/start_at_boot.h"
#include "game/game_dlg.h"
#include "platform/afx/control_container.h"
#include "platform/afx/win_app.h"
#include "platform/core/utf.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"

namespace {

CWinApp theApp(u"kavro");

constexpr UINT_PTR kPageTimer = 1;

class DemoGame : public CGameDlg {
 public:
  // What the page says its size is, when it changed.
  void ReportPage() {
    const CStringArray none;
    VARIANT answer = m_browser.CallPageScript(u"pageSize", none);
    if (answer.vt == VT_BSTR && answer.bstrVal) {
      const std::string page = kavro::platform::ToUtf8(answer.bstrVal);
      if (page != m_lastPage) {
        m_lastPage = page;
        std::printf("PAGE %s\n", page.c_str());
        std::fflush(stdout);
      }
    }
    VariantClear(&answer);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = CGameDlg::WindowProc(message, wParam, lParam);
    if (::IsWindow(m_hWnd) && m_bLayoutDone) Report();
    return result;
  }

 private:
  const char* State() const {
    if (!IsWindowVisible()) return "hidden";
    if (IsIconic()) return "minimized";
    if (IsZoomed()) return "maximized";
    return m_bFullScreen ? "fullscreen" : "normal";
  }

  void Report() {
    RECT r{};
    GetWindowRect(&r);
    RECT c{};
    GetClientRect(&c);
    char line[160];
    std::snprintf(line, sizeof line, "RECT %d %d %d %d", static_cast<int>(r.left), static_cast<int>(r.top),
                  static_cast<int>(r.right), static_cast<int>(r.bottom));
    Print(m_lastRect, line);
    std::snprintf(line, sizeof line, "CLIENT %d %d", static_cast<int>(c.right), static_cast<int>(c.bottom));
    Print(m_lastClient, line);
    std::snprintf(line, sizeof line, "STATE %s", State());
    Print(m_lastState, line);
    std::snprintf(line, sizeof line, "TASKBAR %s", (GetExStyle() & WS_EX_APPWINDOW) ? "own" : "none");
    Print(m_lastTaskbar, line);
  }

  static void Print(std::string& last, const char* line) {
    if (last == line) return;
    last = line;
    std::printf("%s\n", line);
    std::fflush(stdout);
  }

  std::string m_lastRect, m_lastClient, m_lastState, m_lastTaskbar, m_lastPage;
};

DemoGame* g_game = nullptr;
std::u16string g_gameAddress;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GAME_CLOSED) {
    std::printf("GAME_CLOSED %lu %ld\n", static_cast<unsigned long>(wParam), static_cast<long>(lParam));
    std::fflush(stdout);
    PostQuitMessage(0);
    return 0;
  }
  if (message == WM_TIMER && wParam == kPageTimer && g_game) {
    g_game->ReportPage();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void OpenGameAfterFirstPage(CHtmlCtrl*) { g_game->OpenGamePage(g_gameAddress.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s GAME_ADDRESS PAY_ADDRESS [FIRST_ADDRESS]\n", argv[0]);
    return 2;
  }
  if (!kavro::gtk::Initialize(&argc, &argv)) return 2;
  AfxEnableControlContainer();
  g_gameAddress = kavro::platform::FromUtf8(argv[1]);
  LauncherSettings.serverName = u"一区·青龙";
  LauncherSettings.portal.payUrl = kavro::platform::FromUtf8(argv[2]).c_str();
  QueryStartAtBoot();

  WNDCLASSEXW wc;
  wc.lpfnWndProc = &OwnerProc;
  wc.lpszClassName = u"GameDemoOwner";
  RegisterClassExW(&wc);
  const HWND owner =
      CreateWindowExW(0, u"GameDemoOwner", u"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);

  DemoGame game;
  g_game = &game;
  if (!game.Create(kGameTemplateId, CWnd::FromHandle(owner))) return 1;
  game.ShowWindow(SW_SHOWMAXIMIZED);
  if (argc > 3) {
    const std::u16string first = kavro::platform::FromUtf8(argv[3]);
    game.m_browser.NavigateWithCallbacks(first.c_str(), nullptr, nullptr, &OpenGameAfterFirstPage);
  } else {
    game.OpenGamePage(g_gameAddress.c_str());
  }
  SetTimer(owner, kPageTimer, 200, nullptr);
  std::printf("READY\n");
  std::fflush(stdout);

  kavro::platform::RunModalLoop([] { return false; });
  g_game = nullptr;
  game.DestroyWindow();
  DestroyWindow(owner);
  kavro::gtk::Shutdown();
  return 0;
}
