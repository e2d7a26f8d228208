/*
 * Bridges IDispatch calls to functions on the page's global object. GetIDsOfNames asks the page
 * whether a name is a member and gives it an id kept per object. Invoke maps the id back to the
 * name, sends the COM arguments as a JSON array, lets the page call the function and turns its
 * tagged answer into a VARIANT. Every round trip goes through CallFunction in the page's own
 * world, and each call first checks that the link still shows this object's document.
 */
#include "platform/web/page_script_object.h"

#include <glib.h>
#include <jsc/jsc.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/utf.h"
#include "platform/web/script_call.h"

namespace kavro::web {
namespace {

using kavro::platform::FromUtf8;
using kavro::platform::ToUtf8;

// Is the name a member of the page's global object?
constexpr char kLookUp[] = "return member in globalThis;";

// Calls the member with the arguments and says what kind of value came back,
// so that strings, numbers, booleans, null and undefined keep their kind on
// the way out. A promise is waited for.
constexpr char kCall[] = R"(
if (!(member in globalThis)) return ['missing', null];
const f = globalThis[member];
if (typeof f !== 'function') return ['not-function', null];
const v = await f.apply(globalThis, JSON.parse(argumentsJson));
if (v === null) return ['null', null];
switch (typeof v) {
  case 'string': case 'number': case 'boolean': return [typeof v, v];
  case 'undefined': return ['undefined', null];
  default: return ['other', null];
})";

void AppendJsonString(std::string& json, std::u16string_view text) {
  json += '"';
  for (const char c : ToUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  json += '"';
}

// The call's arguments in the order the script sees them, as JSON; false for
// a kind of value that cannot travel, with its index in `bad`.
bool ArgumentsJson(const DISPPARAMS* params, std::string& json, UINT& bad) {
  json = "[";
  const UINT count = params ? params->cArgs : 0;
  for (UINT position = 0; position < count; ++position) {
    // The last argument comes first in the array.
    const UINT index = count - 1 - position;
    const VARIANT& arg = params->rgvarg[index];
    if (position > 0) json += ',';
    switch (arg.vt) {
      case VT_BSTR:
        // A null BSTR is sent as an empty string.
        AppendJsonString(json, arg.bstrVal ? std::u16string_view(arg.bstrVal, SysStringLen(arg.bstrVal)) : u"");
        break;
      case VT_I4:
        json += std::to_string(arg.lVal);
        break;
      case VT_R8: {
        // JSON has no NaN or Infinity, so such numbers reach the script as null.
        if (!std::isfinite(arg.dblVal)) {
          json += "null";
          break;
        }
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", arg.dblVal);
        json += number;
        break;
      }
      case VT_BOOL:
        json += arg.boolVal ? "true" : "false";
        break;
      case VT_NULL:
      case VT_EMPTY:
        json += "null";
        break;
      default:
        // The index reported is the one in rgvarg, not the script's position.
        bad = index;
        return false;
    }
  }
  json += ']';
  return true;
}

// Text of one element of a script array, empty when the element is missing; the element and its
// text are freed here.
std::string PropertyText(JSCValue* array, guint index) {
  JSCValue* item = jsc_value_object_get_property_at_index(array, index);
  gchar* text = item ? jsc_value_to_string(item) : nullptr;
  std::string result = text ? text : "";
  g_free(text);
  if (item) g_object_unref(item);
  return result;
}

// The page's answer as a variant; false for a kind of value the bridge does
// not carry.
HRESULT AnswerToVariant(JSCValue* answer, VARIANT& out) {
  // Element 0 is the kind tag kCall returns, element 1 the value.
  const std::string kind = PropertyText(answer, 0);
  // The member may have gone since GetIDsOfNames found it, which shows here as a missing member.
  if (kind == "missing" || kind == "not-function") return DISP_E_MEMBERNOTFOUND;
  if (kind == "null") {
    out.vt = VT_NULL;
    return S_OK;
  }
  // Undefined leaves `out` as it came, which Invoke's VariantInit makes VT_EMPTY.
  if (kind == "undefined") return S_OK;
  JSCValue* value = jsc_value_object_get_property_at_index(answer, 1);
  if (!value) return E_FAIL;
  HRESULT result = S_OK;
  if (kind == "string") {
    gchar* text = jsc_value_to_string(value);
    const std::u16string wide = FromUtf8(text ? text : "");
    g_free(text);
    out.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (out.bstrVal) {
      out.vt = VT_BSTR;
    } else {
      result = E_OUTOFMEMORY;
    }
  } else if (kind == "number") {
    const double number = jsc_value_to_double(value);
    // Whole numbers in LONG range come back as VT_I4, others as VT_R8: 3 gives VT_I4 3, while 2.5,
    // 3e10 and NaN give VT_R8.
    if (std::isfinite(number) && number == std::trunc(number) && number >= std::numeric_limits<LONG>::min() &&
        number <= std::numeric_limits<LONG>::max()) {
      out.vt = VT_I4;
      out.lVal = static_cast<LONG>(number);
    } else {
      out.vt = VT_R8;
      out.dblVal = number;
    }
  } else if (kind == "boolean") {
    out.vt = VT_BOOL;
    out.boolVal = jsc_value_to_boolean(value) ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    // Objects, functions, symbols: nothing a caller of the bridge can use.
    result = DISP_E_TYPEMISMATCH;
  }
  g_object_unref(value);
  return result;
}

// Fills the caller's EXCEPINFO, when there is one, with the script's error text in newly allocated
// BSTRs.
void FillException(EXCEPINFO* exception, const std::string& message) {
  if (!exception) return;
  *exception = EXCEPINFO{};
  exception->scode = DISP_E_EXCEPTION;
  exception->bstrSource = SysAllocString(u"page script");
  const std::u16string description = FromUtf8(message);
  exception->bstrDescription = SysAllocStringLen(description.data(), static_cast<UINT>(description.size()));
}

class PageScriptObject final : public IDispatch {
 public:
  PageScriptObject(std::shared_ptr<const PageLink> link, std::uint64_t document)
      : m_link(std::move(link)), m_document(document) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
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

  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0) return E_INVALIDARG;
    // Only the member is looked up; further names would be parameter names,
    // which page functions do not offer.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // Every id is already DISPID_UNKNOWN here, so each early return below leaves no stale ids.
    if (!Connected()) return RPC_E_DISCONNECTED;
    if (!names[0]) return DISP_E_UNKNOWNNAME;
    const std::u16string name(names[0]);
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "member", "s", ToUtf8(name).c_str());
    // Asks the page whether the name is a member; a timeout or script error goes straight back to
    // the caller.
    ScriptAnswer answer = CallFunction(m_link->view, kLookUp, g_variant_dict_end(&arguments), ScriptWorld::kPage);
    if (FAILED(answer.result)) return answer.result;
    // Only a boolean true counts as found.
    if (!jsc_value_is_boolean(answer.value) || !jsc_value_to_boolean(answer.value)) return DISP_E_UNKNOWNNAME;
    ids[0] = IdOf(name);
    // With extra names, ids[0] is still filled but the call reports them unknown.
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }

  HRESULT Invoke(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* arg_error) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // Ids only come from IdOf on this object, so a valid one lies between 1 and the number of
    // names seen.
    if (member < 1 || static_cast<std::size_t>(member) > m_names.size()) return DISP_E_MEMBERNOTFOUND;
    // Calls without DISPATCH_METHOD, such as a property get alone, are refused; flags that include
    // it go through as a method call.
    if ((flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
    if (params && params->cArgs > 0 && !params->rgvarg) return E_INVALIDARG;
    if (params && params->cNamedArgs > 0) return DISP_E_NONAMEDARGS;
    if (!Connected()) return RPC_E_DISCONNECTED;
    std::string json;
    UINT bad = 0;
    // An argument the bridge cannot carry stops the call before the page is asked.
    if (!ArgumentsJson(params, json, bad)) {
      if (arg_error) *arg_error = bad;
      return DISP_E_TYPEMISMATCH;
    }
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "member", "s", ToUtf8(m_names[member - 1]).c_str());
    g_variant_dict_insert(&arguments, "argumentsJson", "s", json.c_str());
    ScriptAnswer answer = CallFunction(m_link->view, kCall, g_variant_dict_end(&arguments), ScriptWorld::kPage);
    // Only a thrown script error fills EXCEPINFO; a timeout returns RPC_E_TIMEOUT and leaves it
    // untouched.
    if (answer.result == DISP_E_EXCEPTION) FillException(exception, answer.error);
    if (FAILED(answer.result)) return answer.result;
    VARIANT value;
    VariantInit(&value);
    const HRESULT converted = AnswerToVariant(answer.value, value);
    // On a failed conversion the caller's result is left as it was.
    if (FAILED(converted)) return converted;
    if (result) {
      // The caller's previous value is cleared before the answer replaces it; with no result
      // variant the answer is freed instead.
      VariantClear(result);
      *result = value;
    } else {
      VariantClear(&value);
    }
    return S_OK;
  }

 private:
  ~PageScriptObject() override = default;

  // Connected only while the view exists and still shows the document number this object was made
  // for.
  bool Connected() const { return m_link->view && m_link->document == m_document; }

  // Ids start at 1 and stay with their name for the object's life.
  DISPID IdOf(const std::u16string& name) {
    // A name seen before keeps its earlier id; a new one is appended, so the first name gets 1 and
    // the second 2.
    for (std::size_t i = 0; i < m_names.size(); ++i) {
      if (m_names[i] == name) return static_cast<DISPID>(i + 1);
    }
    m_names.push_back(name);
    return static_cast<DISPID>(m_names.size());
  }

  // Starts at 1, the reference NewPageScriptObject hands to its caller.
  std::atomic<ULONG> m_references{1};
  std::shared_ptr<const PageLink> m_link;
  std::uint64_t m_document;
  std::vector<std::u16string> m_names;
};

}  // namespace

IDispatch* NewPageScriptObject(std::shared_ptr<const PageLink> link, std::uint64_t document) {
  return new PageScriptObject(std::move(link), document);
}

}  // namespace kavro::web
