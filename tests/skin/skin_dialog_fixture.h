// The skinned dialog frame under test: a subclass that records the caption
// buttons it is asked to act on and the messages it gets, opened as an
// 800 x 600 window at (100, 100) on the headless 1920 x 1080 screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/launcher_settings.h"
#include "platform/core/pixel_buffer.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/screen_picture.h"
#include "platform/shell/notify_icon.h"
#include "skin/skin_dialog_base.h"
#include "skin_fixture.h"
#include "window_fixture.h"

namespace kavro::skin::testing {

inline constexpr RECT kNormalWindow{100, 100, 900, 700};
inline constexpr RECT kNormalClient{106, 123, 894, 695};
inline constexpr RECT kMaximizedWindow{-8, -8, 1928, 1048};
inline constexpr RECT kMaximizedClient{0, 23, 1920, 1040};

class TestSkinDialog : public CSkinDialogBase {
 public:
  // Whatever template and parent a subclass names, the frame takes its own.
  explicit TestSkinDialog(UINT nIDTemplate = kPopupTemplate, CWnd* pParentWnd = nullptr)
      : CSkinDialogBase(nIDTemplate, pParentWnd) {}

  void OnCaptionButton(int id) override {
    clicked.push_back(id);
    CSkinDialogBase::OnCaptionButton(id);
  }

  std::vector<int> clicked;
  std::vector<Received> received;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    received.push_back({m_hWnd, message, wParam, lParam});
    return CSkinDialogBase::WindowProc(message, wParam, lParam);
  }
};

// A button's rectangle, or an empty one when the button does not exist.
inline RECT ButtonRect(const CSkinDialogBase& d, int id) {
  for (const CaptionButton* b : d.m_buttons)
    if (b->id == id) return b->rect;
  return RECT{};
}

// Whether the window's picture shows `bitmap` unscaled with its top-left
// corner at `at` (window coordinates).
inline ::testing::AssertionResult ShowsBitmapAt(const platform::PixelBuffer& picture, HBITMAP bitmap, POINT at) {
  const platform::PixelBuffer image = BitmapPixels(bitmap);
  if (image.width == 0) return ::testing::AssertionFailure() << "no bitmap";
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!picture.Contains(at.x + x, at.y + y))
        return ::testing::AssertionFailure() << "(" << at.x + x << ", " << at.y + y << ") outside the picture";
      if (Rgb(picture.At(at.x + x, at.y + y)) != Rgb(image.At(x, y)))
        return ::testing::AssertionFailure() << "differs at (" << at.x + x << ", " << at.y + y << ")";
    }
  return ::testing::AssertionSuccess();
}

class SkinDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    shell::ResetNotifyIcons();
    LauncherSettings.serverName = u"";
    m_dialog = std::make_unique<TestSkinDialog>();
    ASSERT_TRUE(m_dialog->Create(130));
    m_dialog->SetWindowText(u"A");
    m_dialog->MoveWindow(100, 100, 800, 600);
    m_dialog->ShowWindow(SW_SHOW);
    platform::PumpMessages();
    m_dialog->received.clear();
  }
  void TearDown() override {
    m_dialog.reset();
    LauncherSettings.serverName = u"";
    shell::ResetNotifyIcons();
    WindowTest::TearDown();
  }

  HWND Hwnd() const { return m_dialog->m_hWnd; }
  platform::PixelBuffer Picture() const { return gdi::ComposeWindowPicture(Hwnd()); }
  // The screen point of a point in window coordinates.
  POINT OnScreen(POINT window) const {
    const RECT r = WindowRect(Hwnd());
    return POINT{r.left + window.x, r.top + window.y};
  }
  // The middle of a caption button, on the screen.
  POINT ButtonCentre(int id) const {
    const RECT r = ButtonRect(*m_dialog, id);
    return OnScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  void Repaint() {
    m_dialog->SendMessage(WM_NCPAINT, 1, 0);
    platform::PumpMessages();
  }

  std::unique_ptr<TestSkinDialog> m_dialog;
};

}  // namespace kavro::skin::testing
