// Late-bound calls into the page: IDispatch, and the document interface that
// hands out the page's script object. Objects count their references and
// delete themselves when the last one goes.
#pragma once

#include "platform/core/unknown.h"
#include "platform/web/oleauto.h"

inline constexpr IID IID_NULL = {0x00000000, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IHTMLDocument = {0x626FC520, 0xA41E, 0x11CF, {0xA7, 0x31, 0x00, 0xA0, 0xC9, 0x08, 0x26, 0x37}};

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr DISPID DISPID_UNKNOWN = -1;

struct IDispatch : IUnknown {
  // One id per name; names the object does not have fail with
  // DISP_E_UNKNOWNNAME and get DISPID_UNKNOWN.
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* arg_error) = 0;
};
using LPDISPATCH = IDispatch*;

// The document shown in a browser; its script object is the page's global
// object.
struct IHTMLDocument : IDispatch {
  virtual HRESULT get_Script(IDispatch** script) = 0;
};
