/*
 * Calls a named function of the script behind an HTML document through IDispatch, turns string
 * arguments into BSTR variants and returns a copy of the result. CallScriptMember goes from the
 * document to IHTMLDocument, then to the script object, its DISPID and Invoke. CallResources owns
 * every reference, string and variant, so each early return frees them, and any failed step
 * returns ScriptCallFailed's boolean false. CHtmlCtrl::CallPageScript refreshes the control's
 * cached document pointer before each call and passes it to CallScriptMember.
 */
#include "browser/page_script.h"

#include <vector>

#include "browser/html_ctrl.h"

namespace {

// A BSTR copy of `text`; false when memory ran out.
bool CopyText(const CString& text, BSTR& out) {
  // The length is passed explicitly, so embedded null characters of the CString survive and an
  // empty text still yields a valid empty BSTR.
  out = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
  return out != nullptr;
}

// What one call holds, released on every way out.
struct CallResources {
  IDispatch* script = nullptr;
  BSTR name = nullptr;
  std::vector<VARIANTARG> parameters;
  VARIANT result;
  EXCEPINFO exception{};

  // result starts as VT_EMPTY so the destructor's VariantClear is valid even when Invoke never
  // ran; parameters are initialised separately once sized.
  CallResources() { VariantInit(&result); }
  // Invoke may fill the EXCEPINFO strings, so they are freed here whether or not the call failed;
  // SysFreeString accepts null.
  ~CallResources() {
    for (VARIANTARG& parameter : parameters) VariantClear(&parameter);
    VariantClear(&result);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    SysFreeString(name);
    if (script) script->Release();
  }
  CallResources(const CallResources&) = delete;
  CallResources& operator=(const CallResources&) = delete;
};

}  // namespace

VARIANT ScriptCallFailed() {
  VARIANT failed;
  VariantInit(&failed);
  failed.vt = VT_BOOL;
  failed.boolVal = VARIANT_FALSE;
  return failed;
}

VARIANT CallScriptMember(IDispatch* document, const CString& name, const CStringArray& arguments) {
  if (!document) return ScriptCallFailed();
  CallResources call;
  IHTMLDocument* html = nullptr;
  if (FAILED(document->QueryInterface(IID_IHTMLDocument, reinterpret_cast<void**>(&html))) || !html)
    return ScriptCallFailed();
  // get_Script hands out its own reference in call.script, so the IHTMLDocument interface can be
  // released at once while the destructor releases the script.
  const HRESULT got_script = html->get_Script(&call.script);
  html->Release();
  if (FAILED(got_script) || !call.script) return ScriptCallFailed();

  if (!CopyText(name, call.name)) return ScriptCallFailed();
  DISPID member = DISPID_UNKNOWN;
  if (FAILED(call.script->GetIDsOfNames(IID_NULL, &call.name, 1, LOCALE_SYSTEM_DEFAULT, &member)))
    return ScriptCallFailed();

  // The last argument comes first.
  const INT_PTR count = arguments.GetSize();
  call.parameters.resize(static_cast<std::size_t>(count));
  // Every entry is made VT_EMPTY first so that, if a copy fails midway, the destructor clears only
  // initialised variants.
  for (VARIANTARG& parameter : call.parameters) VariantInit(&parameter);
  // IDispatch expects rgvarg in reverse order: with arguments {"a", "b", "c"}, parameters[0] holds
  // "c" and parameters[2] holds "a".
  for (INT_PTR i = 0; i < count; ++i) {
    VARIANTARG& parameter = call.parameters[static_cast<std::size_t>(i)];
    // vt is set only after the copy succeeds, so a failed copy leaves the entry VT_EMPTY for the
    // destructor.
    if (!CopyText(arguments.GetAt(count - 1 - i), parameter.bstrVal)) return ScriptCallFailed();
    parameter.vt = VT_BSTR;
  }
  DISPPARAMS parameters{count > 0 ? call.parameters.data() : nullptr, nullptr, static_cast<UINT>(count), 0};
  UINT argument_error = static_cast<UINT>(-1);
  if (FAILED(call.script->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &parameters, &call.result, &call.exception,
                                 &argument_error)))
    return ScriptCallFailed();

  VARIANT answer;
  VariantInit(&answer);
  // call.result is cleared when call goes out of scope, so the answer must be an independent deep
  // copy.
  if (FAILED(VariantCopy(&answer, &call.result))) return ScriptCallFailed();
  return answer;
}

VARIANT CHtmlCtrl::CallPageScript(CString name, const CStringArray& arguments) {
  IDispatch* shown = GetHtmlDocument();
  // Each GetHtmlDocument result is handled as one reference: when it matches the cached pointer it
  // is dropped, otherwise it replaces the cache, so m_pDocument holds a single reference.
  if (shown == m_pDocument) {
    if (shown) shown->Release();
  } else {
    // The control keeps the reference GetHtmlDocument gave.
    if (m_pDocument) m_pDocument->Release();
    m_pDocument = shown;
  }
  return CallScriptMember(m_pDocument, name, arguments);
}
