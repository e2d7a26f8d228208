#include "platform/web/html_document.h"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <string_view>
#include <utility>

#include "platform/core/utf.h"
#include "platform/web/browser_engine.h"
#include "platform/web/counted.h"
#include "platform/web/page_document.h"

namespace kavro::web {
namespace {

using kavro::platform::ToUtf8;

std::u16string_view Text(BSTR value) { return value ? std::u16string_view(value, SysStringLen(value)) : u""; }

WebKitWebView* ViewOf(BrowserEngine& engine) { return WEBKIT_WEB_VIEW(engine.Widget()); }

constexpr char kSetStyle[] = "const b = document.body; if (b) b.style.setProperty(name, value);";
constexpr char kSetAttribute[] = "const b = document.body; if (b) b.setAttribute(name, value);";

// Body settings are sent without waiting for the page: the page runs them in
// the order they were sent, before anything the client asks of it later, so
// nothing can see the body without them. Waiting would only hold up the
// document-complete report by a round trip to the page per setting. On a
// document without a body the settings do nothing.
void PostToBody(BrowserEngine& engine, const char* script, std::u16string_view name, std::u16string_view value) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "name", "s", ToUtf8(name).c_str());
  g_variant_dict_insert(&arguments, "value", "s", ToUtf8(value).c_str());
  webkit_web_view_call_async_javascript_function(ViewOf(engine), script, -1, g_variant_dict_end(&arguments), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
}

class HtmlDocument final : public Counted<IHTMLDocument2> {
 public:
  HtmlDocument(std::shared_ptr<const HtmlViewLink> link, IDispatch* inner) : m_link(std::move(link)), m_inner(inner) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    const bool offered =
        riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDocument || riid == IID_IHTMLDocument2;
    return Offer(offered, static_cast<IHTMLDocument2*>(this), object);
  }

  HRESULT get_Script(IDispatch** script) override {
    if (!script) return E_POINTER;
    *script = nullptr;
    IHTMLDocument* document = nullptr;
    HRESULT hr = m_inner->QueryInterface(IID_IHTMLDocument, reinterpret_cast<void**>(&document));
    if (FAILED(hr)) return hr;
    hr = document->get_Script(script);
    document->Release();
    return hr;
  }

  HRESULT get_body(IHTMLElement** body) override;

  // The engine while this document is the one it shows; null otherwise.
  BrowserEngine* ShownBy() const {
    BrowserEngine* engine = m_link->engine;
    if (!engine) return nullptr;
    IDispatch* shown = engine->Document();
    if (shown) shown->Release();
    return shown == m_inner ? engine : nullptr;
  }

 private:
  ~HtmlDocument() override { m_inner->Release(); }

  std::shared_ptr<const HtmlViewLink> m_link;
  IDispatch* m_inner;  // one reference
};

// Keeps its document alive, so that it can tell whether it is still shown.
template <class Base>
class DocumentPart : public Counted<Base> {
 protected:
  explicit DocumentPart(HtmlDocument* document) : m_document(document) { m_document->AddRef(); }
  ~DocumentPart() override { m_document->Release(); }
  HtmlDocument* m_document;
};

class BodyStyle final : public DocumentPart<IHTMLStyle> {
 public:
  explicit BodyStyle(HtmlDocument* document) : DocumentPart(document) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    const bool offered = riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLStyle;
    return Offer(offered, static_cast<IHTMLStyle*>(this), object);
  }
  HRESULT put_overflow(BSTR value) override { return Set(u"overflow", value); }
  HRESULT put_border(BSTR value) override { return Set(u"border", value); }

 private:
  HRESULT Set(std::u16string_view property, BSTR value) {
    BrowserEngine* engine = m_document->ShownBy();
    if (!engine) return RPC_E_DISCONNECTED;
    PostToBody(*engine, kSetStyle, property, Text(value));
    return S_OK;
  }
};

// The body is one object with both faces, as a page's body element is.
class BodyElement final : public DocumentPart<IHTMLElement>, public IHTMLBodyElement {
 public:
  explicit BodyElement(HtmlDocument* document) : DocumentPart(document) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IHTMLBodyElement) return Offer(true, static_cast<IHTMLBodyElement*>(this), object);
    const bool offered = riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLElement;
    return Offer(offered, static_cast<IHTMLElement*>(this), object);
  }
  ULONG AddRef() override { return DocumentPart::AddRef(); }
  ULONG Release() override { return DocumentPart::Release(); }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return DocumentPart::GetIDsOfNames(riid, names, count, locale, ids);
  }
  HRESULT Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* arg_error) override {
    return DocumentPart::Invoke(member, riid, locale, flags, params, result, exception, arg_error);
  }

  HRESULT get_style(IHTMLStyle** style) override {
    if (!style) return E_POINTER;
    *style = nullptr;
    if (!m_document->ShownBy()) return RPC_E_DISCONNECTED;
    *style = new BodyStyle(m_document);
    return S_OK;
  }

  HRESULT put_scroll(BSTR value) override {
    BrowserEngine* engine = m_document->ShownBy();
    if (!engine) return RPC_E_DISCONNECTED;
    PostToBody(*engine, kSetAttribute, u"scroll", Text(value));
    return S_OK;
  }
};

HRESULT HtmlDocument::get_body(IHTMLElement** body) {
  if (!body) return E_POINTER;
  *body = nullptr;
  if (!ShownBy()) return RPC_E_DISCONNECTED;
  // The element stands for whatever body the document has when a setting
  // arrives; asking the page first would cost a round trip per document.
  *body = new BodyElement(this);
  return S_OK;
}

}  // namespace

IHTMLDocument2* NewHtmlDocument(std::shared_ptr<const HtmlViewLink> link, IDispatch* inner) {
  return new HtmlDocument(std::move(link), inner);
}

}  // namespace kavro::web
