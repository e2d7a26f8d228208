// The project's headers before GLib's, whose TRUE and FALSE are macros.
#include "platform/web/html_view.h"

#include "platform/afx/control_container.h"
#include "platform/core/utf.h"
#include "platform/gtk/presenter.h"
#include "platform/shell/shell_folders.h"
#include "platform/web/browser_engine.h"
#include "platform/web/host_style.h"
#include "platform/web/html_document.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <utility>

using kavro::web::BrowserEngine;

namespace {

// What a page shows without DOCHOSTUIFLAG_NO3DBORDER: a sunken frame around
// the view, drawn over the page so that the page's own layout is untouched.
constexpr char kSunkenBorderStyleSheet[] =
    "html::after { content: ''; position: fixed; top: 0; left: 0; right: 0; bottom: 0; "
    "border: 2px inset ButtonFace; pointer-events: none; z-index: 2147483647; }";

void AddStyleSheet(WebKitUserContentManager* content, const std::string& sheet) {
  WebKitUserStyleSheet* style = webkit_user_style_sheet_new(sheet.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                            WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(content, style);
  webkit_user_style_sheet_unref(style);
}

// Counts an engine event for as long as it runs.
class EventScope {
 public:
  explicit EventScope(std::shared_ptr<int> events) : m_events(std::move(events)) { ++*m_events; }
  ~EventScope() { --*m_events; }
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;

 private:
  std::shared_ptr<int> m_events;
};

}  // namespace

IMPLEMENT_DYNAMIC(CHtmlView, CWnd)

BEGIN_MESSAGE_MAP(CHtmlView, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_events(std::make_shared<int>(0)) {}

CHtmlView::~CHtmlView() {
  // The window goes with the object, but the object is already being
  // deleted: PostNcDestroy must not delete it again.
  m_bInDestructor = true;
  if (m_hWnd) DestroyWindow();
  ReleaseBrowser();
}

BOOL CHtmlView::Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       LPVOID context) {
  // The browser is a hosted control: without control containment enabled
  // for the process, or without the display, no window is made at all, so
  // that a failed view leaves nothing behind.
  if (m_hWnd || !kavro::afx::ControlContainerManager() || !kavro::gtk::IsInitialized()) return FALSE;
  if (!CWnd::Create(class_name, window_name, style, rect, parent, id, context)) return FALSE;

  // Making the engine takes longer than showing the window it sits in, and
  // the window's first frame does not need it: the view's background shows
  // until then. Whatever needs the engine earlier makes it at once.
  GtkWidget* blank = GTK_WIDGET(g_object_ref_sink(kavro::web::NewBlankView()));
  gtk_widget_show(blank);
  const bool attached = kavro::gtk::AttachNativeChild(m_hWnd, blank);
  g_object_unref(blank);
  if (!attached) {
    DestroyWindow();  // may delete this view (PostNcDestroy)
    return FALSE;
  }
  m_link = std::make_shared<kavro::web::HtmlViewLink>();
  m_bBrowserDue = true;
  kavro::gtk::AfterFirstFrame(m_hWnd, [this] { Engine(); });
  return TRUE;
}

BrowserEngine* CHtmlView::Engine() {
  if (m_engine || !m_bBrowserDue || !m_hWnd) return m_engine.get();
  m_bBrowserDue = false;
  m_engine = std::make_unique<BrowserEngine>();
  m_link->engine = m_engine.get();
  ApplyHostInfo();

  // The hooks touch nothing of the view after its operation returns: the
  // operation may have destroyed the view.
  const std::shared_ptr<int> events = m_events;
  m_engine->SetBeforeNavigateHook([this, events](std::u16string_view address) {
    EventScope scope(events);
    const CString url(address);
    CByteArray posted;
    BOOL cancel = FALSE;
    OnBeforeNavigate2(url, 0, nullptr, posted, nullptr, &cancel);
    return cancel != FALSE;
  });
  m_engine->SetDocumentCompleteHook([this, events] {
    EventScope scope(events);
    const CString url = GetLocationURL();
    OnDocumentComplete(url);
  });

  // The presenter shows and hides the widget with the window from here on;
  // it starts out shown, as a widget handed to a container is. It takes the
  // blank view's place.
  gtk_widget_show(m_engine->Widget());
  if (!kavro::gtk::AttachNativeChild(m_hWnd, m_engine->Widget())) ReleaseBrowser();
  return m_engine.get();
}

void CHtmlView::ApplyHostInfo() {
  DOCHOSTUIINFO info{};
  info.cbSize = sizeof info;
  const HRESULT hr = OnGetHostInfo(&info);
  const std::string css = info.pchHostCss ? kavro::platform::ToUtf8(info.pchHostCss) : std::string();
  // The browser owns the strings once they are handed over.
  CoTaskMemFree(info.pchHostCss);
  CoTaskMemFree(info.pchHostNS);
  if (FAILED(hr)) return;

  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(m_engine->Widget()));
  webkit_user_content_manager_remove_all_style_sheets(content);
  if (!css.empty()) AddStyleSheet(content, css);
  if (info.dwFlags & DOCHOSTUIFLAG_SCROLL_NO) AddStyleSheet(content, kavro::web::kNoScrollBarsStyleSheet);
  if (!(info.dwFlags & DOCHOSTUIFLAG_NO3DBORDER)) AddStyleSheet(content, kSunkenBorderStyleSheet);
}

void CHtmlView::ReleaseBrowser() {
  m_bBrowserDue = false;
  if (m_pDocumentObject) std::exchange(m_pDocumentObject, nullptr)->Release();
  m_pEngineDocument = nullptr;
  if (!m_engine) {
    if (m_hWnd) kavro::gtk::DetachNativeChild(m_hWnd);  // the blank view
    return;
  }
  m_link->engine = nullptr;
  m_engine->SetBeforeNavigateHook(nullptr);
  m_engine->SetDocumentCompleteHook(nullptr);
  if (m_hWnd) kavro::gtk::DetachNativeChild(m_hWnd);
  std::unique_ptr<BrowserEngine> engine = std::move(m_engine);
  if (*m_events == 0) return;
  // Inside one of the engine's own events: the engine goes once the event
  // is over.
  webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(engine->Widget()));
  g_idle_add(
      +[](gpointer data) -> gboolean {
        delete static_cast<BrowserEngine*>(data);
        return G_SOURCE_REMOVE;
      },
      engine.release());
}

void CHtmlView::Navigate2(LPCWSTR url, DWORD, LPCWSTR target_frame, LPCWSTR headers, LPVOID post_data,
                          DWORD post_data_length) {
  if (!url) return;
  const bool plain = !(target_frame && *target_frame) && !(headers && *headers) && !post_data && post_data_length == 0;
  if (!plain) return;
  if (BrowserEngine* engine = Engine()) engine->Navigate(url);
}

LPDISPATCH CHtmlView::GetHtmlDocument() const {
  if (!m_engine) return nullptr;
  IDispatch* shown = m_engine->Document();
  if (!shown) return nullptr;
  if (m_pDocumentObject && shown == m_pEngineDocument) {
    shown->Release();
  } else {
    if (m_pDocumentObject) m_pDocumentObject->Release();
    m_pEngineDocument = shown;
    m_pDocumentObject = kavro::web::NewHtmlDocument(m_link, shown);  // takes over the reference to `shown`
  }
  m_pDocumentObject->AddRef();
  return m_pDocumentObject;
}

CString CHtmlView::GetLocationURL() const { return m_engine ? CString(m_engine->CurrentAddress()) : CString(); }

BOOL CHtmlView::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CHtmlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) PassKeyToPage(true);
  if (message == WM_KEYUP || message == WM_SYSKEYUP) PassKeyToPage(false);
  return CWnd::WindowProc(message, wParam, lParam);
}

void CHtmlView::PassKeyToPage(bool down) {
  // The key is the display's key being offered right now: the pre-translation
  // that dispatched it has taken it away from the widget, so the widget is
  // handed the very same event. Keys of no display event (injected ones)
  // have nothing to hand on.
  if (!m_engine) return;
  GdkEvent* event = gtk_get_current_event();
  if (!event) return;
  if (event->type == (down ? GDK_KEY_PRESS : GDK_KEY_RELEASE)) gtk_widget_event(m_engine->Widget(), event);
  gdk_event_free(event);
}

void CHtmlView::OnBeforeNavigate2(LPCWSTR, DWORD, LPCWSTR, CByteArray&, LPCWSTR, BOOL* cancel) {
  if (cancel) *cancel = FALSE;
}

void CHtmlView::OnDocumentComplete(LPCWSTR) {}

HRESULT CHtmlView::OnGetHostInfo(DOCHOSTUIINFO*) { return E_NOTIMPL; }

void CHtmlView::OnDestroy() {
  ReleaseBrowser();
  CWnd::OnDestroy();
}

void CHtmlView::PostNcDestroy() {
  if (!m_bInDestructor) delete this;
}
