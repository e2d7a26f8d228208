/*
 * Gives a shown document a COM object whose script object is made on the first request and then
 * shared, each later request adding a reference. Both objects keep the shared PageLink and their
 * document number, and compare them on each call to tell whether the browser still shows that
 * document.
 */
#include "platform/web/page_document.h"

#include <utility>

#include "platform/web/counted.h"
#include "platform/web/page_script_object.h"

namespace kavro::web {
namespace {

class PageDocument final : public Counted<IHTMLDocument> {
 public:
  PageDocument(std::shared_ptr<const PageLink> link, std::uint64_t document)
      : m_link(std::move(link)), m_document(document) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    const bool offered = riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDocument;
    return Offer(offered, static_cast<IHTMLDocument*>(this), object);
  }

  HRESULT get_Script(IDispatch** script) override {
    if (!script) return E_POINTER;
    *script = nullptr;
    // A newer document number or a gone view means this object no longer stands for what is shown.
    if (!m_link->view || m_link->document != m_document) return RPC_E_DISCONNECTED;
    if (!m_script) m_script = NewPageScriptObject(m_link, m_document);
    m_script->AddRef();
    *script = m_script;
    return S_OK;
  }

 private:
  ~PageDocument() override {
    if (m_script) m_script->Release();
  }

  std::shared_ptr<const PageLink> m_link;
  std::uint64_t m_document;
  IDispatch* m_script = nullptr;  // one reference, made on first ask
};

}  // namespace

IHTMLDocument* NewPageDocument(std::shared_ptr<const PageLink> link, std::uint64_t document) {
  return new PageDocument(std::move(link), document);
}

}  // namespace kavro::web
