// The document objects a browser view hands out: the shown document as
// IHTMLDocument2, its body (IHTMLElement, IHTMLBodyElement) and the body's
// style (IHTMLStyle). They are thin layers over the engine: the script object
// is the engine's own, and body settings go through the engine's body
// operations. An object stands for one document; once the view shows
// another, or its browser is gone, its calls fail with RPC_E_DISCONNECTED.
#pragma once

#include <memory>

#include "platform/web/html_interfaces.h"

namespace kavro::web {

class BrowserEngine;

// What the document objects know of their view's browser; the view clears it
// when the browser goes.
struct HtmlViewLink {
  BrowserEngine* engine = nullptr;
};

// A document object over `inner`, the engine's object for the shown document;
// it takes over the caller's reference to `inner` and gives one of its own.
IHTMLDocument2* NewHtmlDocument(std::shared_ptr<const HtmlViewLink> link, IDispatch* inner);

}  // namespace kavro::web
