// Windows for the skin tests: a fresh window manager per test, a plain
// top-level window that records what it receives (an owner or a window
// beneath), and small dialog templates registered under test ids.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/dialog.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/core/window_rects.h"
#include "platform/res/templates.h"

namespace kavro::skin::testing {

// A borderless pop-up with a font and no controls: the shape of the
// launcher's control dialog.
inline constexpr UINT kPopupTemplate = 9102;
// A pop-up with a caption, as the launcher's background window starts.
inline constexpr UINT kCaptionTemplate = 9107;

using kavro::test::ClientScreenRect;
using kavro::test::WindowRect;

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class Recorder {
 public:
  static std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
  }
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    if (message == WM_CLOSE) return 0;  // recorded, and the window stays
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  static std::vector<Received> Of(HWND hwnd, UINT message) {
    std::vector<Received> out;
    for (const auto& m : Log())
      if (m.hwnd == hwnd && m.message == message) out.push_back(m);
    return out;
  }
  static HWND Make(RECT r) {
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXW wc;
      wc.lpfnWndProc = &Proc;
      wc.lpszClassName = u"SkinTestRecorder";
      RegisterClassExW(&wc);
      registered = true;
    }
    return CreateWindowExW(0, u"SkinTestRecorder", u"beneath", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetWindowManager();
    Recorder::Log().clear();
    res::DialogTemplate popup;
    popup.style = WS_POPUP | DS_SETFONT;
    popup.cx = 100;
    popup.cy = 60;
    popup.font_face = u"MS Shell Dlg";
    popup.point_size = 9;
    res::RegisterDialogTemplate(kPopupTemplate, popup);
    res::DialogTemplate caption = popup;
    caption.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT;
    caption.caption = u"skin";
    res::RegisterDialogTemplate(kCaptionTemplate, caption);
  }
  void TearDown() override { platform::ResetWindowManager(); }
};

}  // namespace kavro::skin::testing
