// The framework's web-page view on the display: the host's answer dressing
// every page, the document objects per document, creation and destruction
// of the view as a framework window.
// The project's headers before GLib's, whose TRUE and FALSE are macros.
#include "platform/afx/control_container.h"
#include "platform/afx/framework.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"
#include "platform/shell/shell_folders.h"
#include "platform/web/browser_engine.h"
#include "platform/web/html_view.h"
#include "platform/web/page_document.h"
#include "platform/web/web_fixture.h"
#include "support/run_loop_until.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>

namespace kavro::web::test {
namespace {

// Runs the event loop until done returns true or the timeout passes, and returns whether done was
// reached; engine work only moves forward while the loop runs.
bool Pump(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s) {
  return kavro::test::RunLoopUntil(done, timeout);
}

// Copies text, terminator included, into CoTaskMemAlloc memory, which is how DOCHOSTUIINFO strings
// are handed to the host's caller; u"IE" takes three OLECHARs.
OLECHAR* TaskText(const char16_t* text) {
  const std::size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(OLECHAR);
  auto* copy = static_cast<OLECHAR*>(CoTaskMemAlloc(bytes));
  std::memcpy(copy, text, bytes);
  return copy;
}

// A view that answers the host query as told and counts documents.
class TestView : public CHtmlView {
 public:
  // A failing m_answer is returned unchanged and leaves info untouched, so the engine keeps its
  // own dressing.
  HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override {
    ++m_hostQueries;  // once per browser made
    if (FAILED(m_answer)) return m_answer;
    info->dwFlags = m_flags;
    info->pchHostCss = TaskText(m_css);
    info->pchHostNS = TaskText(u"IE");
    return S_OK;
  }
  void OnDocumentComplete(LPCWSTR) override { ++m_documents; }
  // Only views made with new go the framework's way (deleted with their
  // window); the others live on the test's stack.
  void PostNcDestroy() override {
    // The flag is written before the base call, because that call deletes the view.
    if (!m_deleted) return;
    *m_deleted = true;
    CHtmlView::PostNcDestroy();
  }

  // The result OnGetHostInfo returns when it is a failure.
  HRESULT m_answer = S_OK;
  DWORD m_flags = 0;
  // The default host style sheet paints the body green.
  const char16_t* m_css = u"BODY {background-color:#00FF00}";
  int m_documents = 0;
  // Counts host queries, one for each browser made.
  int m_hostQueries = 0;
  bool* m_deleted = nullptr;
};

class HtmlViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static local prepares the environment and starts the presenter only on the first SetUp;
    // later tests reuse the stored result.
    static const bool presenter = [] {
      PrepareEnvironment();
      return gtk::Initialize(nullptr, nullptr);
    }();
    ASSERT_TRUE(presenter);
    // Views cannot be created until control containment is on, as
    // ViewIsMadeOnlyOnceControlContainmentIsEnabled shows.
    AfxEnableControlContainer();
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 50, 50, 500, 400, nullptr, nullptr));
  }
  void TearDown() override { m_parent.DestroyWindow(); }

  bool Make(TestView& view) {
    return view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_parent, 1) != FALSE;
  }
  // Counts from before the navigation, so only a new document completes the wait and a page
  // already shown does not.
  bool Load(TestView& view, std::u16string_view address) {
    const int before = view.m_documents;
    view.Navigate2(std::u16string(address).c_str());
    return Pump([&] { return view.m_documents > before; });
  }
  // Runs script in the view's web widget and pumps until the callback fires. Returns the value as
  // text, "error" when the script failed, or an empty string if ten seconds pass.
  std::string Eval(TestView& view, const char* script) {
    struct Pending {
      bool done = false;
      std::string value;
    } pending;
    webkit_web_view_evaluate_javascript(
        WEBKIT_WEB_VIEW(view.GetBrowserEngine()->Widget()), script, -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* state = static_cast<Pending*>(data);
          JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
          gchar* text = value ? jsc_value_to_string(value) : nullptr;
          state->value = text ? text : "error";
          g_free(text);
          if (value) g_object_unref(value);
          state->done = true;
        },
        &pending);
    Pump([&] { return pending.done; }, 10s);
    return pending.value;
  }

  CWnd m_parent;
};

TEST_F(HtmlViewTest, HostAnswerDressesEveryPage) {
  struct Case {
    const char* what;
    HRESULT answer;
    DWORD flags;
    const char* background;  // of a page without its own
    bool bars;               // a page taller than the view shows a scroll bar
    bool border;             // a sunken frame is drawn around the page
  };
  // The flags NO3DBORDER and SCROLL_NO remove the frame and the bars, and without a host answer
  // the page gets the engine's black background and neither frame nor bars.
  const Case cases[] = {
      {"plain host", S_OK, 0, "rgb(0, 255, 0)", true, true},
      {"no border, no bars", S_OK, DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO, "rgb(0, 255, 0)", false, false},
      {"no answer: the engine's own dressing", E_NOTIMPL, 0, "rgb(0, 0, 0)", false, false},
  };
  for (const Case& c : cases) {
    TestView view;
    view.m_answer = c.answer;
    view.m_flags = c.flags;
    ASSERT_TRUE(Make(view)) << c.what;
    ASSERT_TRUE(Load(view, u"about:blank")) << c.what;
    EXPECT_EQ(Eval(view, "getComputedStyle(document.body).backgroundColor"), c.background) << c.what;
    // A 3000 pixel body is far taller than the 300 pixel view, so a bar takes width whenever bars
    // are allowed.
    Eval(view, "document.body.style.height = '3000px'; true");
    EXPECT_EQ(Eval(view, "innerWidth - document.documentElement.clientWidth") != "0", c.bars) << c.what;
    // The sunken frame is drawn by the root's ::after pseudo-element, so its border style shows
    // whether the frame is present.
    EXPECT_EQ(Eval(view, "getComputedStyle(document.documentElement, '::after').borderTopStyle") == "inset", c.border)
        << c.what;
    // The window is destroyed before this stack view goes out of scope.
    view.DestroyWindow();
  }
}

TEST_F(HtmlViewTest, OneDocumentObjectPerDocument) {
  TestView view;
  ASSERT_TRUE(Make(view));
  EXPECT_EQ(view.GetHtmlDocument(), nullptr) << "before the first document";
  ASSERT_TRUE(Load(view, SiteAddress(u"/login.html")));
  IDispatch* first = view.GetHtmlDocument();
  ASSERT_NE(first, nullptr);
  // While the document stays the same, each call returns the same object with one more reference,
  // which is why again is released.
  IDispatch* again = view.GetHtmlDocument();
  EXPECT_EQ(again, first);
  again->Release();

  IHTMLDocument2* html = nullptr;
  ASSERT_EQ(first->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)), S_OK);
  IDispatch* script = nullptr;
  EXPECT_EQ(html->get_Script(&script), S_OK);
  ASSERT_NE(script, nullptr);
  script->Release();
  IHTMLElement* body = nullptr;
  ASSERT_EQ(html->get_body(&body), S_OK);
  ASSERT_NE(body, nullptr);
  IHTMLBodyElement* body_element = nullptr;
  EXPECT_EQ(body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&body_element)), S_OK);
  IHTMLStyle* style = nullptr;
  ASSERT_EQ(body->get_style(&style), S_OK);
  BSTR value = SysAllocString(u"auto");
  EXPECT_EQ(style->put_overflow(value), S_OK);
  // A write through the COM style object reaches the live page.
  EXPECT_EQ(Eval(view, "document.body.style.overflow"), "auto");

  // The page moves on: the old objects stand for a document no longer shown.
  ASSERT_TRUE(Load(view, SiteAddress(u"/slow.html?ms=0")));
  IDispatch* second = view.GetHtmlDocument();
  EXPECT_NE(second, first);
  // Once the page has moved on, the old objects answer RPC_E_DISCONNECTED and change nothing.
  EXPECT_EQ(style->put_overflow(value), RPC_E_DISCONNECTED);
  EXPECT_EQ(body_element->put_scroll(value), RPC_E_DISCONNECTED);
  IHTMLElement* stale = nullptr;
  EXPECT_EQ(html->get_body(&stale), RPC_E_DISCONNECTED);
  EXPECT_EQ(stale, nullptr);
  EXPECT_EQ(Eval(view, "document.body.style.overflow"), "") << "nothing reached the new page";
  SysFreeString(value);
  style->Release();
  body_element->Release();
  body->Release();
  html->Release();
  second->Release();
  // The view holds no reference to the old document, so the test's own release is its last.
  EXPECT_EQ(first->Release(), 0u) << "the view let go of the old document";
}

TEST_F(HtmlViewTest, OnlyPlainNavigationsStart) {
  TestView view;
  ASSERT_TRUE(Make(view));
  const std::u16string address = SiteAddress(u"/login.html");
  // A navigation with extra headers or a target frame is not started, so no document arrives
  // within 500 ms.
  view.Navigate2(address.c_str(), 0, nullptr, u"X-Test: 1\r\n");
  view.Navigate2(address.c_str(), 0, u"_blank");
  EXPECT_FALSE(Pump([&] { return view.m_documents > 0; }, 500ms));
  // A null address starts nothing, and a plain call afterwards still loads.
  view.Navigate2(nullptr);
  EXPECT_TRUE(Load(view, address));
}

TEST_F(HtmlViewTest, BrowserIsMadeAfterTheFirstFrameOrAtOnceWhenSomethingNeedsIt) {
  TestView shown;
  ASSERT_TRUE(Make(shown));
  // The browser object exists straight after Create, but the engine is only made, and the host
  // queried, after the window's first frame.
  EXPECT_TRUE(shown.HasBrowser());
  EXPECT_EQ(shown.m_hostQueries, 0) << "made before the window showed";
  EXPECT_TRUE(Pump([&] { return shown.m_hostQueries > 0; })) << "never made without a navigation";

  // A window that has not shown: its view makes its browser when it needs it.
  CWnd hidden;
  ASSERT_TRUE(hidden.CreateEx(0, nullptr, u"hidden", WS_POPUP, 600, 50, 300, 200, nullptr, nullptr));
  TestView waiting;
  ASSERT_TRUE(waiting.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &hidden, 1));
  // Under a hidden parent no frame comes, so nothing is made until a navigation needs it. That
  // makes exactly one browser, and showing the window later must not make a second.
  EXPECT_FALSE(Pump([&] { return waiting.m_hostQueries > 0; }, 300ms));
  EXPECT_TRUE(Load(waiting, u"about:blank"));
  EXPECT_EQ(waiting.m_hostQueries, 1);
  hidden.ShowWindow(SW_SHOWNA);
  EXPECT_FALSE(Pump([&] { return waiting.m_hostQueries > 1; }, 300ms)) << "made twice";

  // A view gone before its window's first frame makes nothing afterwards.
  bool deleted = false;
  auto* gone = new TestView;
  gone->m_deleted = &deleted;
  ASSERT_TRUE(gone->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_parent, 2));
  ::DestroyWindow(gone->m_hWnd);
  ASSERT_TRUE(deleted);
  // The loop runs long enough for a late first frame to fire, and the test only checks that
  // nothing acts on the deleted view.
  Pump([] { return false; }, 300ms);
  hidden.DestroyWindow();
}

TEST_F(HtmlViewTest, ViewIsMadeOnlyOnceControlContainmentIsEnabled) {
  // With containment off, Create fails and leaves no window and no browser.
  afx::ResetControlContainer();
  TestView refused;
  EXPECT_FALSE(Make(refused));
  EXPECT_EQ(refused.m_hWnd, nullptr);
  EXPECT_FALSE(refused.HasBrowser());
  EXPECT_EQ(::GetWindow(m_parent.m_hWnd, GW_CHILD), nullptr) << "a refused view leaves no window behind";

  COccManager own;
  // A caller-owned manager can be installed, and ControlContainerManager returns it until
  // containment is enabled again without an argument.
  AfxEnableControlContainer(&own);
  EXPECT_EQ(afx::ControlContainerManager(), &own);
  TestView view;
  ASSERT_TRUE(Make(view)) << "the same view object can be made once containment is on";
  EXPECT_TRUE(view.HasBrowser());
  EXPECT_TRUE(Load(view, u"about:blank"));
  view.DestroyWindow();

  AfxEnableControlContainer();  // the framework's own manager from here on
  EXPECT_NE(afx::ControlContainerManager(), &own);
  EXPECT_NE(afx::ControlContainerManager(), nullptr);
}

TEST_F(HtmlViewTest, ViewDeletesItselfWithItsWindowAndFailsWithoutAParent) {
  bool deleted = false;
  auto* view = new TestView;
  view->m_deleted = &deleted;
  ASSERT_TRUE(Make(*view));
  ASSERT_TRUE(Load(*view, u"about:blank"));
  ::DestroyWindow(view->m_hWnd);  // deletes the view
  EXPECT_TRUE(deleted);

  TestView orphan;
  // A child window without a parent fails to create and makes no browser.
  EXPECT_FALSE(orphan.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), nullptr, 1))
      << "a child window needs its parent";
  EXPECT_FALSE(orphan.HasBrowser());
}

}  // namespace
}  // namespace kavro::web::test
