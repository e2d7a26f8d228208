// The notification-area icon records: what the client adds, changes and
// removes, and what the presenter is told.
#include "platform/shell/notify_icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"

namespace {

using kavro::shell::NotifyIcon;
using kavro::shell::NotifyIcons;

// Turns each presenter callback into a text event so that a test can compare the whole sequence at
// once.
class RecordingPresenter final : public kavro::shell::NotifyIconPresenter {
 public:
  void OnIconChanged(const NotifyIcon& icon) override { events.push_back("changed " + Tip(icon)); }
  void OnIconRemoved(HWND, UINT id) override { events.push_back("removed " + std::to_string(id)); }
  // Narrows each UTF-16 unit to a char, which is exact only for the ASCII tips these tests use.
  static std::string Tip(const NotifyIcon& icon) { return std::string(icon.tip.begin(), icon.tip.end()); }
  std::vector<std::string> events;
};

class NotifyIconTest : public ::testing::Test {
 protected:
  // The window manager and the icon records are reset first, so icons from earlier tests do not
  // carry over. A real window is created because requests for a window that does not exist are
  // refused.
  void SetUp() override {
    kavro::platform::ResetWindowManager();
    kavro::shell::ResetNotifyIcons();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"NotifyIconTest";
    RegisterClassExW(&wc);
    hwnd_ = CreateWindowExW(0, u"NotifyIconTest", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    kavro::shell::SetNotifyIconPresenter(&presenter_);
  }
  void TearDown() override {
    // The presenter is detached before the fixture, and with it presenter_, is destroyed, so the
    // records keep no pointer to it.
    kavro::shell::SetNotifyIconPresenter(nullptr);
    kavro::shell::ResetNotifyIcons();
    kavro::platform::ResetWindowManager();
  }

  // Builds a request for hwnd_ with the fixed callback message WM_USER + 5, copying the tip up to
  // its first NUL or 127 units.
  NOTIFYICONDATAW Data(UINT id, UINT flags, const char16_t* tip = u"") {
    NOTIFYICONDATAW d;
    d.hWnd = hwnd_;
    d.uID = id;
    d.uFlags = flags;
    d.uCallbackMessage = WM_USER + 5;
    for (int i = 0; tip[i] && i < 127; ++i) d.szTip[i] = tip[i];
    return d;
  }

  HWND hwnd_ = nullptr;
  RecordingPresenter presenter_;
};

TEST_F(NotifyIconTest, AddModifyDeleteKeepTheRecordAndTellThePresenter) {
  auto add = Data(1, NIF_MESSAGE | NIF_TIP, u"Kavro");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &add));
  auto tip_only = Data(1, NIF_TIP, u"Kavro - Jade Valley");
  // Because NIF_MESSAGE is not in the flags, the zero callback message is ignored and the record
  // keeps WM_USER + 5.
  tip_only.uCallbackMessage = 0;  // not asked for: kept
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &tip_only));
  const auto icons = NotifyIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].callback_message, WM_USER + 5);
  EXPECT_EQ(icons[0].tip, u"Kavro - Jade Valley");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &add));
  EXPECT_TRUE(NotifyIcons().empty());
  // Each add and each modify reports "changed" with the current tip, and the delete reports
  // "removed" with the icon's id.
  EXPECT_EQ(presenter_.events, (std::vector<std::string>{"changed Kavro", "changed Kavro - Jade Valley", "removed 1"}));
}

TEST_F(NotifyIconTest, RefusesWhatDoesNotFit) {
  auto icon = Data(7, NIF_TIP, u"one");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &icon));
  struct Case {
    const char* what;
    DWORD message;
    NOTIFYICONDATAW data;
  };
  auto small = icon;
  // A cbSize of 8 is smaller than the structure, so the MODIFY case with it must fail.
  small.cbSize = 8;
  auto other_window = Data(7, NIF_TIP);
  // This handle was never created by the window manager, so adding an icon for it fails.
  other_window.hWnd = reinterpret_cast<HWND>(0x12345);
  const Case cases[] = {
      {"adding an icon twice", NIM_ADD, icon},
      {"changing an icon never added", NIM_MODIFY, Data(8, NIF_TIP)},
      {"removing an icon never added", NIM_DELETE, Data(9, 0)},
      {"a structure too small", NIM_MODIFY, small},
      {"adding for a window that does not exist", NIM_ADD, other_window},
      {"an unknown request", 0x77, icon},
  };
  // Each case is copied because the call takes a non-const pointer. Every case must fail and leave
  // icon 7 as it was.
  for (Case c : cases) EXPECT_FALSE(Shell_NotifyIconW(c.message, &c.data)) << c.what;
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, nullptr));
  EXPECT_EQ(NotifyIcons().size(), 1u);
}

TEST_F(NotifyIconTest, TipWithoutTerminatorEndsWithItsBuffer) {
  auto d = Data(3, NIF_TIP);
  // All 128 tip units are 'x' with no terminator, so the recorded tip stops at the buffer's end
  // and is 128 characters long.
  std::fill(std::begin(d.szTip), std::end(d.szTip), u'x');
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
  EXPECT_EQ(NotifyIcons()[0].tip, std::u16string(128, u'x'));
}

TEST_F(NotifyIconTest, ANewPresenterIsShownTheIconsThatExist) {
  auto d = Data(2, NIF_TIP, u"tip");
  // With no presenter attached, the add reports to no one.
  kavro::shell::SetNotifyIconPresenter(nullptr);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
  RecordingPresenter later;
  // Attaching a presenter replays each existing icon to it as a "changed" event.
  kavro::shell::SetNotifyIconPresenter(&later);
  EXPECT_EQ(later.events, std::vector<std::string>{"changed tip"});
  // The presenter is detached before `later` goes out of scope.
  kavro::shell::SetNotifyIconPresenter(nullptr);
}

}  // namespace
