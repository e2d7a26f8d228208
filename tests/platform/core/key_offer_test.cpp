// Keys typed into a native child widget are offered to the pre-translation
// chain at once, for the child as the focus, with the key state kept as for
// injected keys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"

namespace {

using namespace kavro::platform;

class KeyOffer : public ::testing::Test {
 protected:
  // Each test starts from an empty window manager and makes a top-level window with one child at
  // its top-left; the window class passes every message to DefWindowProcW.
  void SetUp() override {
    ResetWindowManager();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"KeyOffer";
    RegisterClassExW(&wc);
    top_ =
        CreateWindowExW(0, u"KeyOffer", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    child_ = CreateWindowExW(0, u"KeyOffer", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top_, nullptr, nullptr, nullptr);
  }
  void TearDown() override { ResetWindowManager(); }

  HWND top_ = nullptr;
  HWND child_ = nullptr;
};

// The filter takes only VK_F5 and records each message it is shown; every offer must reach it at
// once and carry the child as its target.
TEST_F(KeyOffer, TheFilterDecidesAtOnceForTheChild) {
  std::vector<MSG> seen;
  SetMessageFilter([&](MSG& msg) {
    seen.push_back(msg);
    return msg.wParam == VK_F5;
  });
  struct Case {
    int vk;
    bool down;
    bool taken;
    UINT message;
    // Bit 29 is the Alt context, bit 30 the previous key state, bit 31 the transition from down to
    // up.
    LPARAM flags;  // bits 29 to 31 of lParam
  };
  // The cases run in order and the key state carries from one case to the next: the second 'A'
  // down sees 'A' already down, and 'D' goes as WM_SYSKEYDOWN because VK_MENU is still held.
  const Case cases[] = {
      {VK_F5, true, true, WM_KEYDOWN, 0},
      {VK_F5, false, true, WM_KEYUP, (1L << 30) | (1L << 31)},
      {'A', true, false, WM_KEYDOWN, 0},
      {'A', true, false, WM_KEYDOWN, 1L << 30},  // repeated: it was down already
      {'A', false, false, WM_KEYUP, (1L << 30) | (1L << 31)},
      {VK_MENU, true, false, WM_SYSKEYDOWN, 1L << 29},
      {'D', true, false, WM_SYSKEYDOWN, 1L << 29},  // Alt+D
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OfferKeyToPreTranslation(child_, c.vk, c.down), c.taken) << c.vk;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().hwnd, child_);
    EXPECT_EQ(seen.back().message, c.message) << c.vk;
    EXPECT_EQ(static_cast<int>(seen.back().wParam), c.vk);
    // The mask clears only the low 16 bits (the repeat count), so bits 16 to 28 must also be zero
    // for the comparison to hold.
    EXPECT_EQ(seen.back().lParam & ~0xFFFFL, c.flags) << c.vk;
  }
  // Alt went down and never came up, so its state stays down (negative); 'A' had its release
  // offered, so it is up.
  EXPECT_LT(GetKeyState(VK_MENU), 0) << "the key state follows offered keys";
  EXPECT_GE(GetKeyState('A'), 0);
  // Each offer calls the filter exactly once.
  EXPECT_EQ(seen.size(), std::size(cases));
  // Removes the filter so that it is not left installed after the test.
  SetMessageFilter(nullptr);
}

// The first offer runs before any filter exists and must be refused; the second offer names a
// child that has been destroyed.
TEST_F(KeyOffer, NothingTakesKeysWithoutAFilterOrForAWindowThatIsGone) {
  EXPECT_FALSE(OfferKeyToPreTranslation(child_, VK_RETURN, true));
  bool called = false;
  SetMessageFilter([&](MSG&) { return called = true; });
  DestroyWindow(child_);
  EXPECT_FALSE(OfferKeyToPreTranslation(child_, VK_RETURN, true));
  // For a destroyed window the offer is refused before the filter is asked.
  EXPECT_FALSE(called);
  SetMessageFilter(nullptr);
}

}  // namespace
