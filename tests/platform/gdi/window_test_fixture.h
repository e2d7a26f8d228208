// Windows for the window-context tests: a fresh window manager with the paint
// hooks installed, a class whose windows answer chosen messages through a
// test's handler, brushes that are freed at the end, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/screen_picture.h"
#include "platform/gdi/window_dc.h"

namespace kavro::gdi::testing {

constexpr std::uint32_t Opaque(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// True when it answered the message, with its result in *result.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;

class WindowDcTest : public ::testing::Test {
 protected:
  static Handler& Answer() {
    static Handler handler;
    return handler;
  }
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (Answer() && Answer()(hwnd, msg, wp, lp, &result)) return result;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  void SetUp() override {
    platform::ResetWindowManager();
    Answer() = nullptr;
    InstallWindowPaintHooks();
    // Classes outlive a reset of the window manager, and so does their brush.
    static const HBRUSH background = CreateSolidBrush(kClassColor);
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = u"KavroWindowDcTest";
    RegisterClassExW(&wc);
    wc.lpszClassName = u"KavroWindowDcTestBrush";
    wc.hbrBackground = background;
    RegisterClassExW(&wc);
  }
  void TearDown() override {
    Answer() = nullptr;
    platform::ResetWindowManager();
    for (HBRUSH b : m_brushes) DeleteObject(b);
  }

  // The class brush of windows made with `brushed`.
  static constexpr COLORREF kClassColor = RGB(10, 120, 30);

  static HWND Make(DWORD style, RECT r, HWND parent = nullptr, DWORD ex_style = 0, bool brushed = false) {
    return CreateWindowExW(ex_style, brushed ? u"KavroWindowDcTestBrush" : u"KavroWindowDcTest", u"test", style, r.left,
                           r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr, nullptr);
  }

  HBRUSH Brush(COLORREF color) {
    m_brushes.push_back(CreateSolidBrush(color));
    return m_brushes.back();
  }
  void Fill(HDC dc, RECT r, COLORREF color) { FillRect(dc, &r, Brush(color)); }

  // The client area's offset in the window's pixels.
  static POINT ClientOffset(HWND h) {
    RECT w{};
    GetWindowRect(h, &w);
    POINT p{0, 0};
    ClientToScreen(h, &p);
    return {p.x - w.left, p.y - w.top};
  }
  static std::uint32_t PixelAt(HWND h, int x, int y) { return platform::WindowPixels(h)->At(x, y); }
  static std::uint32_t ScreenAt(int x, int y) { return ComposeScreen().At(x, y); }

 private:
  std::vector<HBRUSH> m_brushes;
};

// Records the pixel changes the window manager reports.
class PixelsObserver : public platform::WindowObserver {
 public:
  PixelsObserver() { platform::AddWindowObserver(this); }
  ~PixelsObserver() override { platform::RemoveWindowObserver(this); }
  PixelsObserver(const PixelsObserver&) = delete;
  PixelsObserver& operator=(const PixelsObserver&) = delete;
  void OnPixelsChanged(HWND hwnd, const RECT& r) override { changes.push_back({hwnd, r}); }

  struct Change {
    HWND hwnd;
    RECT rect;
  };
  std::vector<Change> changes;
};

}  // namespace kavro::gdi::testing

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
