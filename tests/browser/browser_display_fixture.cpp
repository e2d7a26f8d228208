// The project's headers before GLib's, whose TRUE and FALSE are macros.
#include "browser/browser_display_fixture.h"

#include "platform/afx/control_container.h"
#include "platform/core/utf.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"
#include "platform/res/templates.h"
#include "platform/web/browser_engine.h"
#include "platform/web/web_fixture.h"
#include "support/run_loop_until.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace kavro::browser::test {
namespace {

// The fixture now running. CountOneShot gets no context pointer, so it reaches the test through
// this; it is null outside SetUp and TearDown, so a callback that comes later counts nothing.
BrowserDisplayTest* g_current = nullptr;

// Builds the template kPlaceholderDialog: a dialog whose only control is a static with id -1, the
// placeholder that CreateFromPlaceholder replaces. It runs on every SetUp, including the explicit
// SetUp calls in looped tests, so the same id is registered again each time.
void RegisterPlaceholderDialog() {
  res::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  dialog.x = 0;
  dialog.y = 0;
  dialog.cx = 460;
  dialog.cy = 260;
  dialog.font_face = u"MS Shell Dlg";
  dialog.point_size = 9;
  res::DialogControl placeholder;
  placeholder.id = -1;
  placeholder.class_name = u"STATIC";
  placeholder.style = WS_CHILD | WS_VISIBLE | WS_GROUP;
  placeholder.x = 43;
  placeholder.y = 177;
  placeholder.cx = 17;
  placeholder.cy = 15;
  dialog.controls.push_back(placeholder);
  res::RegisterDialogTemplate(kPlaceholderDialog, dialog);
}

// Gives the WebKit view behind a CHtmlView, or null when the control has no engine because it was
// never created or was destroyed. Each helper below turns null into its own failure value.
WebKitWebView* ViewOf(CHtmlView& view) {
  kavro::web::BrowserEngine* engine = view.GetBrowserEngine();
  return engine ? WEBKIT_WEB_VIEW(engine->Widget()) : nullptr;
}

}  // namespace

// Logs every key-down first, so tests can see which keys were offered here. Returning FALSE for
// Enter and Esc keeps them from CDialog's own handling, which leaves them to the page.
BOOL BrowserDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) m_keysSeen.push_back(pMsg->wParam);
  // Enter and Esc belong to the page.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return FALSE;
  return CDialog::PreTranslateMessage(pMsg);
}

void BrowserDisplayTest::SetUp() {
  // The static lambda prepares the environment and starts the presenter once per process. Every
  // later SetUp reuses that first result, even a failed one.
  static const bool presenter = [] {
    kavro::web::test::PrepareEnvironment();
    return gtk::Initialize(nullptr, nullptr);
  }();
  // A failed ASSERT only returns from SetUp, so m_dialog stays null; TearDown checks for that.
  ASSERT_TRUE(presenter) << "needs a display: run under xvfb-run";
  AfxEnableControlContainer();
  RegisterPlaceholderDialog();
  // Set before the dialog exists, so a one-shot that fires during creation is already counted.
  g_current = this;
  m_dialog = std::make_unique<BrowserDialog>();
  ASSERT_TRUE(m_dialog->Create(kPlaceholderDialog, nullptr));
  // SWP_NOSIZE keeps the template's size and only moves the dialog to (40, 40).
  m_dialog->SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_dialog->ShowWindow(SW_SHOW);
}

// Copes with a SetUp that stopped before creating the dialog, and with being called twice: the
// looped tests call it explicitly, and then gtest calls it again once m_dialog is null. Clearing
// g_current stops CountOneShot from reaching a finished fixture.
void BrowserDisplayTest::TearDown() {
  if (m_dialog && m_dialog->m_hWnd) m_dialog->DestroyWindow();
  m_dialog.reset();
  g_current = nullptr;
}

void BrowserDisplayTest::CreateBrowser(int top, int right, int bottom) {
  ASSERT_TRUE(Browser().CreateFromPlaceholder(m_dialog.get(), top, right, bottom));
}

// The before-navigate callback. The context is the fixture, passed as void*. It logs every
// address, and it cancels only when m_cancel is set and returns true; with m_cancel empty, every
// navigation goes ahead.
bool BrowserDisplayTest::Record(LPCWSTR address, void* context) {
  auto* test = static_cast<BrowserDisplayTest*>(context);
  test->m_seen.emplace_back(address);
  return test->m_cancel && test->m_cancel(address);
}

void BrowserDisplayTest::CountOneShot(CHtmlCtrl*) {
  if (g_current) ++g_current->m_oneShots;
}

// The count is taken before navigating, so waiting for before + 1 means a new document has
// completed.
bool BrowserDisplayTest::Load(std::u16string_view path) {
  const int before = Browser().m_nDocuments;
  const std::u16string address = Site(path);
  Browser().NavigateWithCallbacks(address.c_str(), &Record, this, &CountOneShot);
  return WaitForDocuments(before + 1);
}

// Uses >= so that extra documents, such as a frame's, still satisfy the wait.
bool BrowserDisplayTest::WaitForDocuments(int count, std::chrono::milliseconds timeout) {
  return RunUntil([&] { return Browser().m_nDocuments >= count; }, timeout);
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return kavro::test::RunLoopUntil(done, timeout);
}

// The predicate is never true, so this always runs the whole duration; the false result is
// dropped.
void RunFor(std::chrono::milliseconds duration) {
  RunUntil([] { return false; }, duration);
}

std::u16string Site(std::u16string_view path) { return kavro::web::test::SiteAddress(path); }

// Evaluates the script asynchronously while the run loop spins. Pending is shared by this frame
// and a heap-held shared_ptr given to the callback. The callback takes that holder into a
// unique_ptr and deletes it, so a callback that arrives after a timeout still writes into a live
// Pending. For example, "document.body.className" on the login page gives "login".
std::string Eval(CHtmlView& view, const std::string& script) {
  WebKitWebView* web_view = ViewOf(view);
  if (!web_view) return "error: no browser";
  struct Pending {
    bool done = false;
    std::string value;
  };
  auto pending = std::make_shared<Pending>();
  auto* holder = new std::shared_ptr<Pending>(pending);
  webkit_web_view_evaluate_javascript(
      web_view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Pending>> state(static_cast<std::shared_ptr<Pending>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value) {
          gchar* text = jsc_value_to_string(value);
          (*state)->value = text ? text : "";
          g_free(text);
          g_object_unref(value);
        } else {
          (*state)->value = std::string("error: ") + (error ? error->message : "");
          if (error) g_error_free(error);
        }
        (*state)->done = true;
      },
      holder);
  // On timeout the reply may still arrive later; it lands in the Pending kept alive by the holder.
  if (!RunUntil([&] { return pending->done; }, 10s)) return "error: no answer";
  return pending->value;
}

// Runs xdotool synchronously from PATH. The ASSERTs return only from TypeKey; the failure is still
// recorded on the test. The status is the wait status, which is 0 only when xdotool exited
// normally with code 0.
void TypeKey(const char* key) {
  // XTest input, as a person's keyboard gives it: through the X server to
  // the window with the input focus.
  const gchar* argv[] = {"xdotool", "key", key, nullptr};
  gint status = -1;
  ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                           nullptr, &status, nullptr));
  ASSERT_EQ(status, 0) << "xdotool key " << key;
}

// Takes a snapshot of the visible region and reads one pixel. A 0xRRGGBB value fits in 24 bits, so
// it can never equal the failure value ~0u.
unsigned ViewPixel(CHtmlView& view, int x, int y) {
  WebKitWebView* web_view = ViewOf(view);
  if (!web_view) return ~0u;
  struct Pending {
    bool done = false;
    cairo_surface_t* surface = nullptr;
  };
  auto* pending = new Pending;
  webkit_web_view_get_snapshot(
      web_view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* state = static_cast<Pending*>(data);
        state->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        state->done = true;
      },
      pending);
  if (!RunUntil([pending] { return pending->done; }, 10s)) return ~0u;  // leaks the late state
  cairo_surface_t* surface = pending->surface;
  delete pending;
  // The finish call was given a null error, so a failed snapshot shows up only as a null surface.
  if (!surface) return ~0u;
  const unsigned pixel = kavro::web::test::PixelAt(surface, x, y);
  cairo_surface_destroy(surface);
  return pixel;
}

// Turns the allocation's origin and size into edges: x 228 and width 603 give left 228 and right
// 831. With no view it returns an all-zero RECT.
RECT WidgetAllocation(CHtmlView& view) {
  WebKitWebView* web_view = ViewOf(view);
  if (!web_view) return RECT{};
  GtkAllocation a;
  gtk_widget_get_allocation(GTK_WIDGET(web_view), &a);
  return RECT{a.x, a.y, a.x + a.width, a.y + a.height};
}

// Uses mapped rather than the visible flag, so a hidden parent window also reads as not visible.
bool WidgetVisible(CHtmlView& view) {
  WebKitWebView* web_view = ViewOf(view);
  return web_view && gtk_widget_get_mapped(GTK_WIDGET(web_view));
}

}  // namespace kavro::browser::test
