/*
 * Wraps one WebKit view and keeps its per-view state in a heap State whose address the signal
 * handlers receive. The constructor builds the view from the shared context, fresh settings and
 * the host style sheets, then connects the policy, load and paint handlers. Load events count
 * committed documents in the shared PageLink. Document() lazily builds one document object per
 * count, and SetBodyStyle and SetBodyAttribute run scripts on that page. The destructor
 * disconnects the handlers before it stops and destroys the view.
 */
#include "platform/web/browser_engine.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <utility>

#include "platform/core/utf.h"
#include "platform/web/host_style.h"
#include "platform/web/navigation_address.h"
#include "platform/web/new_window.h"
#include "platform/web/page_document.h"
#include "platform/web/script_call.h"
#include "platform/web/web_context.h"

namespace kavro::web {

using kavro::platform::FromUtf8;
using kavro::platform::ToUtf8;

// Held through unique_ptr, so the address given to the signal handlers stays fixed for the
// engine's life.
struct BrowserEngine::State {
  WebKitWebView* view = nullptr;  // one reference of our own
  // Shared with the document objects. Its view is cleared when the engine goes, and its document
  // count stays zero until the first commit.
  std::shared_ptr<PageLink> link = std::make_shared<PageLink>();
  IHTMLDocument* document = nullptr;  // the shown document's object, one reference, made on first ask
  std::u16string address;             // of the shown document
  bool committed = false;             // the load under way has shown a document
  BeforeNavigateHook before_navigate;
  DocumentCompleteHook document_complete;

  void ForgetDocument() {
    // Nulls the member before Release, so it never points at a released object.
    if (document) std::exchange(document, nullptr)->Release();
  }
};

namespace {

WebKitUserContentManager* NewHostContent() {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  for (const char* sheet : {kHostStyleSheet, kNoScrollBarsStyleSheet}) {
    WebKitUserStyleSheet* style = webkit_user_style_sheet_new(sheet, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                              WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, style);
    // Dropped once added, leaving the content manager to hold the sheet.
    webkit_user_style_sheet_unref(style);
  }
  return content;
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  // Frames' navigations come here as well as the main frame's. A page's
  // request for a new window is the new window's business.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* state = static_cast<BrowserEngine::State*>(data);
  // Returning FALSE lets WebKit's default decision stand.
  if (!state->before_navigate) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The hook may replace itself (an owner navigating from inside it).
  const BrowserEngine::BeforeNavigateHook hook = state->before_navigate;
  if (!hook(DisplayAddress(uri ? uri : ""))) return FALSE;
  // The hook asked to cancel. TRUE marks the decision as handled.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* state = static_cast<BrowserEngine::State*>(data);
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      // Clears a flag a previous load may have left set.
      state->committed = false;
      break;
    case WEBKIT_LOAD_COMMITTED: {
      state->committed = true;
      // A new count means a new document: Document() builds a fresh object tagged with it.
      ++state->link->document;
      // Drops the old document's object so the next Document() call makes the new one.
      state->ForgetDocument();
      const gchar* uri = webkit_web_view_get_uri(view);
      state->address = DisplayAddress(uri ? uri : "");
      break;
    }
    case WEBKIT_LOAD_FINISHED: {
      // A load that never showed a document (cancelled, stopped) completes
      // nothing: the page shown is still the previous one.
      if (!std::exchange(state->committed, false)) break;
      // Copied because the hook may replace itself while it runs.
      const BrowserEngine::DocumentCompleteHook hook = state->document_complete;
      if (hook) hook();
      break;
    }
    case WEBKIT_LOAD_REDIRECTED:
      break;
  }
}

// The engine draws nothing until its first page has painted, so the widget
// would show the theme's window colour until then. Filling the view black
// first gives the page's black from the start; the engine's own drawing
// then covers it.
gboolean PaintBackground(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, kViewBackgroundRed, kViewBackgroundGreen, kViewBackgroundBlue);
  cairo_paint(cr);
  // FALSE lets the view's own drawing run after the fill and cover it.
  return FALSE;
}

}  // namespace

BrowserEngine::BrowserEngine() : m_state(std::make_unique<State>()) {
  WebKitSettings* settings = NewViewSettings();
  WebKitUserContentManager* content = NewHostContent();
  GtkWidget* widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedWebContext(), "settings",
                                              settings, "user-content-manager", content, nullptr));
  // The view holds what it needs of these, so our references go.
  g_object_unref(content);
  g_object_unref(settings);
  // Sinks the floating reference into the single reference State::view records.
  m_state->view = WEBKIT_WEB_VIEW(g_object_ref_sink(widget));
  m_state->link->view = m_state->view;

  const GdkRGBA background = {kViewBackgroundRed, kViewBackgroundGreen, kViewBackgroundBlue, 1.0};
  webkit_web_view_set_background_color(m_state->view, &background);

  State* state = m_state.get();
  g_signal_connect(m_state->view, "draw", G_CALLBACK(PaintBackground), nullptr);
  // The state pointer is the signal data, which lets the destructor disconnect exactly these
  // handlers by it.
  g_signal_connect(m_state->view, "decide-policy", G_CALLBACK(OnDecidePolicy), state);
  g_signal_connect(m_state->view, "load-changed", G_CALLBACK(OnLoadChanged), state);
  g_signal_connect(m_state->view, "create", G_CALLBACK(CreateRelatedWindow), nullptr);
}

BrowserEngine::~BrowserEngine() {
  // Disconnected first, so the stop and destroy below can no longer reach State or the hooks.
  g_signal_handlers_disconnect_by_data(m_state->view, m_state.get());
  // Document objects that still hold the link see the view gone.
  m_state->link->view = nullptr;
  m_state->ForgetDocument();
  webkit_web_view_stop_loading(m_state->view);
  gtk_widget_destroy(GTK_WIDGET(m_state->view));
  // Destroy unparents the widget; this drops the engine's own reference.
  g_object_unref(m_state->view);
}

GtkWidget* NewBlankView() {
  GtkWidget* blank = gtk_drawing_area_new();
  // The same painter as the view, so swapping the placeholder for the engine's view shows no
  // change of colour.
  g_signal_connect(blank, "draw", G_CALLBACK(PaintBackground), nullptr);
  return blank;
}

GtkWidget* BrowserEngine::Widget() const { return GTK_WIDGET(m_state->view); }

bool BrowserEngine::Navigate(std::u16string_view address) {
  if (address.empty()) return false;
  webkit_web_view_load_uri(m_state->view, ToUtf8(address).c_str());
  return true;
}

void BrowserEngine::SetBeforeNavigateHook(BeforeNavigateHook hook) { m_state->before_navigate = std::move(hook); }

void BrowserEngine::SetDocumentCompleteHook(DocumentCompleteHook hook) { m_state->document_complete = std::move(hook); }

std::u16string BrowserEngine::CurrentAddress() const { return m_state->address; }

IDispatch* BrowserEngine::Document() {
  // A count of zero means no document has been committed yet.
  if (m_state->link->document == 0) return nullptr;
  // Built once per document, with the current count tying the object to it.
  if (!m_state->document) m_state->document = NewPageDocument(m_state->link, m_state->link->document);
  // The caller's reference; State keeps its own until the document changes.
  m_state->document->AddRef();
  return m_state->document;
}

namespace {

// Name and value go in as script arguments, not spliced into the text, so any characters reach the
// page as plain strings. Only a boolean true gives S_OK; false (no body) or any other value gives
// S_FALSE.
HRESULT RunOnBody(WebKitWebView* view, const char* body, std::u16string_view name, std::u16string_view value) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "name", "s", ToUtf8(name).c_str());
  g_variant_dict_insert(&arguments, "value", "s", ToUtf8(value).c_str());
  ScriptAnswer answer = CallFunction(view, body, g_variant_dict_end(&arguments), ScriptWorld::kHost);
  if (FAILED(answer.result)) return answer.result;
  return jsc_value_is_boolean(answer.value) && jsc_value_to_boolean(answer.value) ? S_OK : S_FALSE;
}

}  // namespace

HRESULT BrowserEngine::SetBodyStyle(std::u16string_view property, std::u16string_view value) {
  // Before the first committed document there is no page to run on.
  if (m_state->link->document == 0) return E_FAIL;
  return RunOnBody(m_state->view,
                   "const b = document.body; if (!b) return false; b.style.setProperty(name, value); return true;",
                   property, value);
}

HRESULT BrowserEngine::SetBodyAttribute(std::u16string_view name, std::u16string_view value) {
  if (m_state->link->document == 0) return E_FAIL;
  return RunOnBody(m_state->view,
                   "const b = document.body; if (!b) return false; b.setAttribute(name, value); return true;", name,
                   value);
}

}  // namespace kavro::web
