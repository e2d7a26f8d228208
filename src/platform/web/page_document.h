// The COM face of a shown document: one object per loaded document, whose
// script object is the page's global object. Objects stay valid after their
// document or browser is gone; their calls then fail with
// RPC_E_DISCONNECTED.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/web/dispatch.h"

typedef struct _WebKitWebView WebKitWebView;

// The object is no longer connected to what it stood for.
inline constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);

namespace kavro::web {

// What the document objects know of their browser; the browser updates it.
struct PageLink {
  WebKitWebView* view = nullptr;  // null once the browser is gone
  std::uint64_t document = 0;     // number of the document shown; 0 before the first
};

// A document object for document number `document`, with one reference for
// the caller.
IHTMLDocument* NewPageDocument(std::shared_ptr<const PageLink> link, std::uint64_t document);

}  // namespace kavro::web
