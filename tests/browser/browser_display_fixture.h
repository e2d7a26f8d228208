// Shared by the display tests of the browser control: the presenter on the
// display, the demo site, and a dialog made from a registered template whose
// only control is the browser's placeholder (a static with id -1). The dialog
// leaves Enter and Esc to the page, as the client's dialogs do. Every wait is
// bounded.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/html_ctrl.h"
#include "platform/afx/framework.h"

namespace kavro::browser::test {

using namespace std::chrono_literals;

inline constexpr UINT kPlaceholderDialog = 9301;

// The control with a count of every document it completed.
class ObservedHtmlCtrl : public CHtmlCtrl {
 public:
  void OnDocumentComplete(LPCWSTR url) override {
    ++m_nDocuments;
    CHtmlCtrl::OnDocumentComplete(url);
  }
  int m_nDocuments = 0;
};

class BrowserDialog : public CDialog {
 public:
  BrowserDialog() : CDialog(kPlaceholderDialog) {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

  ObservedHtmlCtrl m_browser;
  std::vector<WPARAM> m_keysSeen;  // key-down messages that passed through here
};

class BrowserDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The placeholder dialog, created and shown at (40, 40).
  BrowserDialog& Dialog() { return *m_dialog; }
  ObservedHtmlCtrl& Browser() { return m_dialog->m_browser; }

  // Creates the browser over the placeholder as the launcher does.
  void CreateBrowser(int top = 75, int right = 680, int bottom = 375);

  // NavigateWithCallbacks with the fixture's recorders, waiting for the
  // next document; false on timeout.
  bool Load(std::u16string_view path);
  bool WaitForDocuments(int count, std::chrono::milliseconds timeout = 15s);

  std::vector<std::u16string> m_seen;                 // addresses the before-navigate recorder saw
  int m_oneShots = 0;                                 // runs of the one-shot recorder
  std::function<bool(std::u16string_view)> m_cancel;  // what the recorder answers

 public:
  static bool Record(LPCWSTR address, void* context);
  static void CountOneShot(CHtmlCtrl* control);

 private:
  std::unique_ptr<BrowserDialog> m_dialog;
};

// Runs the window manager's loop (and with it GLib's) until `done` or the
// time is up; true when done.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s);
void RunFor(std::chrono::milliseconds duration);

// The demo site's address of `path`.
std::u16string Site(std::u16string_view path);

// Runs `script` in the view's page and gives the result as text ("error: ..."
// when it threw).
std::string Eval(CHtmlView& view, const std::string& script);

// A real key press and release (an X key name: "a", "Return") sent to the
// display, reaching the window with the input focus.
void TypeKey(const char* key);

// The view's pixel at (x, y) as the engine drew it, as 0xRRGGBB; ~0u when no
// picture came.
unsigned ViewPixel(CHtmlView& view, int x, int y);

// The view widget's place inside its top-level window, as the presenter put it.
RECT WidgetAllocation(CHtmlView& view);
bool WidgetVisible(CHtmlView& view);

}  // namespace kavro::browser::test
