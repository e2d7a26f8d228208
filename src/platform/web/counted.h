// The reference counting and QueryInterface answer shared by the document
// objects a browser hands out. They have no late-bound members of their own:
// only a document's script object is reached late-bound.
#pragma once

#include <atomic>

#include "platform/web/dispatch.h"

namespace kavro::web {

// An object of the IDispatch-derived interface `Base`, made with one
// reference for its creator. The count is atomic, as references may be
// dropped on any thread; the object deletes itself when the last one goes.
template <class Base>
class Counted : public Base {
 public:
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

 protected:
  virtual ~Counted() = default;
  // Answers QueryInterface with `object` for `riid` when `offered`.
  HRESULT Offer(bool offered, void* object, void** out) {
    if (!out) return E_POINTER;
    *out = offered ? object : nullptr;
    if (!offered) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

 private:
  std::atomic<ULONG> m_references{1};
};

}  // namespace kavro::web
