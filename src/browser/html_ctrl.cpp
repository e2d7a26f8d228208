#include "browser/html_ctrl.h"

#include <cstring>
#include <utility>

#include "platform/shell/shell_folders.h"

namespace {

constexpr char16_t kHostStyleSheet[] = u"BODY {background-color:#000000}";
constexpr char16_t kHostNamespacesPrefix[] = u"IE;MyTags;MyTags2=";

// `text` in a block from the task allocator, at exactly its size with the
// terminating null; null when the allocator has nothing.
OLECHAR* TaskCopy(std::u16string_view text) {
  const SIZE_T bytes = (text.size() + 1) * sizeof(OLECHAR);
  auto* copy = static_cast<OLECHAR*>(CoTaskMemAlloc(bytes));
  if (!copy) return nullptr;
  std::memcpy(copy, text.data(), text.size() * sizeof(OLECHAR));
  copy[text.size()] = 0;
  return copy;
}

// Sets a text property of a page object to `value`.
template <class Object>
void PutText(Object* object, HRESULT (Object::*put)(BSTR), LPCOLESTR value) {
  BSTR text = SysAllocString(value);
  if (!text) return;
  (object->*put)(text);
  SysFreeString(text);
}

}  // namespace

IMPLEMENT_DYNAMIC(CHtmlCtrl, CHtmlView)

BEGIN_MESSAGE_MAP(CHtmlCtrl, CHtmlView)
END_MESSAGE_MAP()

CHtmlCtrl::~CHtmlCtrl() { ReleaseDocument(); }

void CHtmlCtrl::ReleaseDocument() {
  if (m_pDocument) std::exchange(m_pDocument, nullptr)->Release();
}

void CHtmlCtrl::PostNcDestroy() {}

BOOL CHtmlCtrl::CreateFromPlaceholder(CWnd* parent, int top, int right, int bottom) {
  CWnd* placeholder = parent ? parent->GetDlgItem(-1) : nullptr;
  if (!placeholder) return FALSE;
  m_pfnDocumentComplete = nullptr;
  ReleaseDocument();

  // The left edge is always 0, whatever the caller's layout.
  placeholder->MoveWindow(0, top, right, bottom - top, TRUE);
  CRect rect;
  placeholder->GetWindowRect(&rect);
  parent->ScreenToClient(&rect);
  placeholder->DestroyWindow();

  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, static_cast<UINT>(-1), nullptr);
}

void CHtmlCtrl::NavigateWithCallbacks(LPCWSTR address, BeforeNavigateCallback before_navigate, void* context,
                                      DocumentCompleteCallback document_complete) {
  if (!address) return;
  m_pfnBeforeNavigate = before_navigate;
  m_pContext = context;
  m_strAddress = address;
  Navigate2(m_strAddress, 0, nullptr, nullptr, nullptr);
  // Armed only now: a document completing while the request was issued is
  // not this navigation's.
  m_pfnDocumentComplete = document_complete;
}

HRESULT CHtmlCtrl::OnGetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  info->cbSize = 20;
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  const CString namespaces = CString(kHostNamespacesPrefix) + u"'" + kHostWebName + u"'";
  info->pchHostCss = TaskCopy(kHostStyleSheet);
  info->pchHostNS = TaskCopy(std::u16string_view(namespaces.GetString(), namespaces.GetLength()));
  if (info->pchHostCss && info->pchHostNS) return S_OK;
  // Half an answer would dress pages differently from what was asked: give
  // none, and the browser keeps its own dressing.
  CoTaskMemFree(std::exchange(info->pchHostCss, nullptr));
  CoTaskMemFree(std::exchange(info->pchHostNS, nullptr));
  return E_OUTOFMEMORY;
}

void CHtmlCtrl::OnBeforeNavigate2(LPCWSTR url, DWORD, LPCWSTR, CByteArray&, LPCWSTR, BOOL* cancel) {
  const bool stop = m_pfnBeforeNavigate && m_pfnBeforeNavigate(url, m_pContext);
  if (cancel) *cancel = stop ? TRUE : FALSE;
}

void CHtmlCtrl::OnDocumentComplete(LPCWSTR) {
  IDispatch* document = GetHtmlDocument();
  if (!document) return;  // the one-shot callback waits for the next document

  IHTMLDocument2* html = nullptr;
  IHTMLElement* body = nullptr;
  if (SUCCEEDED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html))) && html &&
      SUCCEEDED(html->get_body(&body)) && body) {
    IHTMLBodyElement* body_element = nullptr;
    if (SUCCEEDED(body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&body_element))) &&
        body_element) {
      PutText(body_element, &IHTMLBodyElement::put_scroll, u"no");
      body_element->Release();
    }
    IHTMLStyle* style = nullptr;
    if (SUCCEEDED(body->get_style(&style)) && style) {
      PutText(style, &IHTMLStyle::put_overflow, u"hidden");
      PutText(style, &IHTMLStyle::put_border, u"none");
      style->Release();
    }
    body->Release();
  }
  if (html) html->Release();
  document->Release();

  if (m_pfnDocumentComplete) {
    m_pfnDocumentComplete(this);
    // Cleared after the call, so that one installed from inside it goes too.
    m_pfnDocumentComplete = nullptr;
  }
}
