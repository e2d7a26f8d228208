// A small program on the platform layer for the presenter's end-to-end test:
// a soft-edged launcher panel with per-pixel alpha (and a see-through hole)
// given by UpdateLayeredWindow, a colour-keyed control panel painted on
// WM_PAINT, owned by the panel and moving with it, a timer, a
// message box and a pop-up menu. It reports what it receives on stdout, one
// line per event:
//   READY
//   WINDOW <name> <left> <top> <right> <bottom>     (after every move too)
//   DOWN <name> <client x> <client y>
//   KEY <name> <virtual key>
//   BOX <answer> TIMERS <WM_TIMER count while the box was open>
//   MENU <command>
//   OFFER <virtual key>       (a key typed into the entry, offered first)
//   ENTRY <text>              (F2 in the entry)
//   WIDGET <x> <y>            (a press the swatch widget itself received)
// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/menu.h"
#include "platform/core/message_box.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/layered_window.h"
#include "platform/gdi/window_dc.h"
#include "platform/gtk/presenter.h"
#include "platform/gtk/presenter_test_layout.h"

using namespace kavro::presenter_test;

namespace {

HWND g_panel = nullptr;
HWND g_controls = nullptr;
HWND g_name = nullptr;
HWND g_swatch = nullptr;
GtkWidget* g_entry = nullptr;
bool g_play_pressed = false;
int g_box_timers = 0;
bool g_box_open = false;

const char* NameOf(HWND hwnd) {
  if (hwnd == g_panel) return "panel";
  if (hwnd == g_name) return "name";
  if (hwnd == g_swatch) return "swatch";
  return "controls";
}

void Report(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void ReportRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  Report(std::string("WINDOW ") + NameOf(hwnd) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom));
}

void Fill(HDC dc, RECT r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Text(HDC dc, int x, int y, const char16_t* text, int height, COLORREF color, bool bold) {
  HFONT font = CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Sans");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  TextOutW(dc, x, y, text, static_cast<int>(std::char_traits<char16_t>::length(text)));
  SelectObject(dc, old);
  DeleteObject(font);
}

// A push button: border, a lighter face, a centred caption.
void Button(HDC dc, RECT r, const char16_t* caption, COLORREF face) {
  Fill(dc, r, RGB(24, 40, 64));
  Fill(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, face);
  Fill(dc, {r.left + 1, r.top + 1, r.right - 1, r.top + (r.bottom - r.top) / 2},
       RGB(GetRValue(face) + 20, GetGValue(face) + 20, GetBValue(face) + 20));
  SIZE size{};
  HFONT font = CreateFontW(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Sans");
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32W(dc, caption, static_cast<int>(std::char_traits<char16_t>::length(caption)), &size);
  SelectObject(dc, old);
  DeleteObject(font);
  Text(dc, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2, caption, 15, RGB(255, 255, 255), true);
}

// The launcher panel: a vertical gradient with a title band, rounded soft
// edges through alpha, and a fully transparent hole; drawn into a 32-bit
// bitmap and handed to the window with UpdateLayeredWindow.
void PaintPanel() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kPanelWidth;
  info.bmiHeader.biHeight = -kPanelHeight;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < kPanelHeight; ++y) Fill(dc, {0, y, kPanelWidth, y + 1}, PanelColorAt(y));
  Fill(dc, {0, 0, kPanelWidth, kTitleHeight}, kTitleColor);
  Fill(dc, {0, kTitleHeight - 2, kPanelWidth, kTitleHeight}, RGB(240, 180, 60));
  Text(dc, 20, 12, u"Kavro Launcher", 18, RGB(250, 250, 250), true);
  Text(dc, 24, kPanelHeight - 40, u"Version 1.0  \u00b7  Server: Jade Valley", 13, RGB(220, 235, 245), false);

  // Soft rounded corners: coverage of a rounded rectangle, premultiplied.
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < kPanelHeight; ++y)
    for (int x = 0; x < kPanelWidth; ++x) {
      const double cx = std::max({kCornerRadius - x - 0.5, x + 0.5 - (kPanelWidth - kCornerRadius), 0.0});
      const double cy = std::max({kCornerRadius - y - 0.5, y + 0.5 - (kPanelHeight - kCornerRadius), 0.0});
      const double coverage = std::clamp(0.5 - (std::hypot(cx, cy) - kCornerRadius), 0.0, 1.0);
      std::uint32_t& p = pixels[y * kPanelWidth + x];
      if (x >= kHole.left && x < kHole.right && y >= kHole.top && y < kHole.bottom) p = 0;
      if (coverage >= 1.0) continue;
      std::uint32_t out = 0;
      for (int shift = 24; shift >= 0; shift -= 8)
        out |= static_cast<std::uint32_t>(std::lround(((p >> shift) & 0xFF) * coverage)) << shift;
      p = out;
    }
  SIZE size{kPanelWidth, kPanelHeight};
  POINT from{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(g_panel, nullptr, nullptr, &size, dc, &from, 0, &blend, ULW_ALPHA);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// The control panel, painted on WM_PAINT: key colour everywhere but an
// opaque card with buttons.
void PaintControls(HDC dc) {
  Fill(dc, {0, 0, kControlsWidth, kControlsHeight}, kKey);
  Fill(dc, kCard, RGB(30, 38, 52));
  Fill(dc, {kCard.left + 1, kCard.top + 1, kCard.right - 1, kCard.bottom - 1}, kCardFace);
  Text(dc, kCard.left + 16, kCard.top + 12, u"Choose a server", 16, RGB(30, 40, 60), true);
  Text(dc, kCard.left + 16, kCard.top + 36, u"Jade Valley (recommended)", 13, RGB(70, 80, 100), false);
  Button(dc, kPlayButton, g_play_pressed ? u"Ready" : u"Play", g_play_pressed ? kPlayPressedFace : kPlayFace);
  Button(dc, kHelpButton, u"Help", RGB(60, 110, 170));
}

void ShowBox() {
  g_box_timers = 0;
  g_box_open = true;
  SetTimer(g_panel, kBoxTimer, 50, nullptr);
  const int answer =
      MessageBoxW(g_controls, u"Start the game on Jade Valley now?", u"Kavro", MB_YESNO | MB_ICONQUESTION);
  KillTimer(g_panel, kBoxTimer);
  g_box_open = false;
  Report("BOX " + std::to_string(answer) + " TIMERS " + std::to_string(g_box_timers));
}

void ShowMenu(HWND hwnd, POINT at) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kMenuPlay, u"&Play");
  AppendMenuW(menu, MF_STRING | MF_CHECKED, kMenuSound, u"&Sound");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, kMenuUpdate, u"&Update");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kMenuQuit, u"&Quit");
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  Report("MENU " + std::to_string(chosen));
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCHITTEST: {
      if (hwnd != g_panel) return HTCLIENT;
      RECT r{};
      GetWindowRect(hwnd, &r);
      return GET_Y_LPARAM(lp) - r.top < kTitleHeight ? HTCAPTION : HTCLIENT;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint handler covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (hwnd == g_controls) PaintControls(dc);
      if (hwnd == g_swatch) Fill(dc, {0, 0, kSwatch.right - kSwatch.left, kSwatch.bottom - kSwatch.top}, kKey);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      Report(std::string("DOWN ") + NameOf(hwnd) + " " + std::to_string(GET_X_LPARAM(lp)) + " " +
             std::to_string(GET_Y_LPARAM(lp)));
      const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      const RECT& play = kPlayButton;
      if (hwnd == g_controls && at.x >= play.left && at.x < play.right && at.y >= play.top && at.y < play.bottom) {
        // Pressed once, the button turns to its ready face: repainted later.
        g_play_pressed = true;
        InvalidateRect(hwnd, &play, FALSE);
      }
      return 0;
    }
    case WM_RBUTTONUP: {
      POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ClientToScreen(hwnd, &at);
      ShowMenu(hwnd, at);
      return 0;
    }
    case WM_KEYDOWN:
      Report(std::string("KEY ") + NameOf(hwnd) + " " + std::to_string(wp));
      if (wp == 'M') ShowBox();
      if (wp == 'Q') DestroyWindow(g_panel);
      if (wp == 'H') ShowWindow(g_swatch, IsWindowVisible(g_swatch) ? SW_HIDE : SW_SHOW);
      if (wp == 'J')
        SetWindowPos(g_swatch, nullptr, kSwatchMoved.left, kSwatchMoved.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (wp == 'D') kavro::gtk::DetachNativeChild(g_swatch);
      return 0;
    case WM_TIMER:
      if (wp == kBoxTimer && g_box_open) ++g_box_timers;
      return 0;
    case WM_WINDOWPOSCHANGED:
      if (hwnd == g_panel && g_controls) {
        // The control panel travels with the launcher panel.
        RECT r{};
        GetWindowRect(g_panel, &r);
        SetWindowPos(g_controls, nullptr, r.left + kControlsOffset.x, r.top + kControlsOffset.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    case WM_EXITSIZEMOVE:
      ReportRect(g_panel);
      ReportRect(g_controls);
      return 0;
    case WM_DESTROY:
      if (hwnd == g_panel) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

constexpr WPARAM kReportKey = VK_F1 + 1;  // F2

// The program's pre-translation: it sees keys typed into the entry first.
bool PreTranslate(MSG& msg) {
  if (msg.hwnd != g_name || (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP)) return false;
  const bool down = msg.message == WM_KEYDOWN;
  if (down) Report("OFFER " + std::to_string(msg.wParam));
  if (msg.wParam == kReportKey && down) Report(std::string("ENTRY ") + gtk_entry_get_text(GTK_ENTRY(g_entry)));
  return msg.wParam == 'X' || msg.wParam == kReportKey;
}

// The player-name field: a GTK entry over a child window of the controls.
void EmbedNameField() {
  g_name = CreateWindowExW(0, u"KavroPresenterTest", u"", WS_CHILD | WS_VISIBLE, kNameField.left, kNameField.top,
                           kNameField.right - kNameField.left, kNameField.bottom - kNameField.top, g_controls, nullptr,
                           nullptr, nullptr);
  g_entry = gtk_entry_new();
  gtk_entry_set_placeholder_text(GTK_ENTRY(g_entry), "Player name");
  gtk_widget_show(g_entry);
  kavro::gtk::AttachNativeChild(g_name, g_entry);
  kavro::platform::SetMessageFilter(&PreTranslate);
}

// The swatch: a drawing area in one solid colour over a key-coloured child
// window of the control panel.
void EmbedSwatch() {
  g_swatch = CreateWindowExW(0, u"KavroPresenterTest", u"", WS_CHILD | WS_VISIBLE, kSwatch.left, kSwatch.top,
                             kSwatch.right - kSwatch.left, kSwatch.bottom - kSwatch.top, g_controls, nullptr, nullptr,
                             nullptr);
  GtkWidget* area = gtk_drawing_area_new();
  g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer) -> gboolean {
                     cairo_set_source_rgb(cr, GetRValue(kSwatchColor) / 255.0, GetGValue(kSwatchColor) / 255.0,
                                          GetBValue(kSwatchColor) / 255.0);
                     cairo_paint(cr);
                     return TRUE;
                   }),
                   nullptr);
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(area, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, gpointer) -> gboolean {
                     Report("WIDGET " + std::to_string(static_cast<int>(event->x)) + " " +
                            std::to_string(static_cast<int>(event->y)));
                     return FALSE;
                   }),
                   nullptr);
  gtk_widget_show(area);
  kavro::gtk::AttachNativeChild(g_swatch, area);
}

int main(int argc, char** argv) {
  if (!kavro::gtk::Initialize(&argc, &argv)) {
    std::fputs("no display\n", stderr);
    return 2;
  }
  WNDCLASSEXW wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &Proc;
  wc.lpszClassName = u"KavroPresenterTest";
  RegisterClassExW(&wc);

  g_panel =
      CreateWindowExW(WS_EX_LAYERED | WS_EX_APPWINDOW, u"KavroPresenterTest", u"Kavro Launcher", WS_POPUP,
                      kPanelOrigin.x, kPanelOrigin.y, kPanelWidth, kPanelHeight, nullptr, nullptr, nullptr, nullptr);
  g_controls = CreateWindowExW(WS_EX_LAYERED, u"KavroPresenterTest", u"Kavro", WS_POPUP,
                               kPanelOrigin.x + kControlsOffset.x, kPanelOrigin.y + kControlsOffset.y, kControlsWidth,
                               kControlsHeight, g_panel, nullptr, nullptr, nullptr);
  SetLayeredWindowAttributes(g_controls, kKey, 0, LWA_COLORKEY);
  PaintPanel();
  EmbedNameField();
  EmbedSwatch();
  ShowWindow(g_panel, SW_SHOW);
  ShowWindow(g_controls, SW_SHOW);
  ReportRect(g_panel);
  ReportRect(g_controls);
  Report("READY");

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  kavro::gtk::Shutdown();
  return 0;
}
