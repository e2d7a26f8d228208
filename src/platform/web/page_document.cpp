#include "platform/web/page_document.h"

#include <atomic>
#include <utility>

#include "platform/web/page_script_object.h"

namespace kavro::web {
namespace {

class PageDocument final : public IHTMLDocument {
 public:
  PageDocument(std::shared_ptr<const PageLink> link, std::uint64_t document)
      : m_link(std::move(link)), m_document(document) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDocument) {
      *object = static_cast<IHTMLDocument*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

  // The document's own members are not reachable late-bound; its script is.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT get_Script(IDispatch** script) override {
    if (!script) return E_POINTER;
    *script = nullptr;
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

  std::atomic<ULONG> m_references{1};
  std::shared_ptr<const PageLink> m_link;
  std::uint64_t m_document;
  IDispatch* m_script = nullptr;  // one reference, made on first ask
};

}  // namespace

IHTMLDocument* NewPageDocument(std::shared_ptr<const PageLink> link, std::uint64_t document) {
  return new PageDocument(std::move(link), document);
}

}  // namespace kavro::web
