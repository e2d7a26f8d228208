// One embedded browser: a WebKit view that a window shows over its browser
// child's rectangle. It reports every navigation before it starts (the main
// frame's and every frame's; the owner may cancel it) and every completed
// document, dresses every page (host_style.h), opens pages that ask for a new
// window in real browser windows of their own, and hands out the shown
// document as a COM object whose script object calls into the page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web/dispatch.h"

typedef struct _GtkWidget GtkWidget;

namespace kavro::web {

class BrowserEngine {
 public:
  // The address of the navigation about to start; true cancels it. The
  // address is in its readable form (navigation_address.h).
  using BeforeNavigateHook = std::function<bool(std::u16string_view address)>;
  // A document of the main frame has finished loading.
  using DocumentCompleteHook = std::function<void()>;

  BrowserEngine();
  ~BrowserEngine();
  BrowserEngine(const BrowserEngine&) = delete;
  BrowserEngine& operator=(const BrowserEngine&) = delete;

  // The view to embed; the engine keeps its own reference, so the widget
  // lives as long as the engine even after its container is destroyed.
  GtkWidget* Widget() const;

  // Starts a plain navigation (no headers, no posted data); it passes the
  // before-navigate hook like any other. An empty address starts nothing and
  // gives false: the engine has no page for it and the shown page stays.
  bool Navigate(std::u16string_view address);

  // Replace the hooks; null removes one. A hook may navigate this engine.
  void SetBeforeNavigateHook(BeforeNavigateHook hook);
  void SetDocumentCompleteHook(DocumentCompleteHook hook);

  // The address of the document shown (readable form); empty before the first.
  std::u16string CurrentAddress() const;

  // The document shown, with one reference for the caller: the same object
  // while that document stays, a new one for each newly loaded document.
  // Null before the first document.
  IDispatch* Document();

  // Sets an inline style property of the shown document's body ("overflow",
  // "border"), or one of its attributes ("scroll"). S_FALSE when the document
  // has no body; failures of the call as the script bridge reports them.
  HRESULT SetBodyStyle(std::u16string_view property, std::u16string_view value);
  HRESULT SetBodyAttribute(std::u16string_view name, std::u16string_view value);

  // What the engine's signal handlers work on; opaque outside the engine.
  struct State;

 private:
  std::unique_ptr<State> m_state;
};

// What shows where a view is to be until its engine is made: the view's own
// background, as the engine's view shows it before its first page. Floating,
// like any new widget.
GtkWidget* NewBlankView();

}  // namespace kavro::web
