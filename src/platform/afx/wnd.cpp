// CWnd: binding objects to windows, the framework's window procedure and
// message routing.
#include "platform/afx/wnd.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/afx/afx_gdi.h"
#include "platform/afx/menu.h"
#include "platform/afx/win_app.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/dialog_font.h"
#include "platform/gdi/window_dc.h"

namespace {

// Process-wide binding state: permanent points at objects bound by Attach without owning them,
// temporary owns the wrappers FromHandle makes for unbound windows, and current stacks the
// messages AfxWndProc is dispatching, with a message sent from a handler sitting above the one
// still being handled.
struct Maps {
  std::unordered_map<HWND, CWnd*> permanent;
  std::map<HWND, std::unique_ptr<CWnd>> temporary;
  std::vector<MSG> current;  // messages being handled, innermost last
};

Maps& M() {
  static Maps maps;
  return maps;
}

// Temporary wrappers go with their windows.
class TempMapCleaner final : public kavro::platform::WindowObserver {
 public:
  // Erasing destroys the owned wrapper, so a FromHandle pointer for this window is invalid once
  // the window is destroyed.
  void OnWindowDestroyed(HWND hwnd) override { M().temporary.erase(hwnd); }
};

// Wrappers that FromHandle made for device contexts, GDI objects and menus
// last until the thread is idle with no handler running (one up the stack
// may still hold one while a nested loop waits); without this, every owner
// draw's device context would leave one behind for good.
void DeleteTempMapsWhenIdle() {
  if (!M().current.empty()) return;
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CMenu::DeleteTempMap();
}

void InstallFrameworkHooks() {
  static TempMapCleaner cleaner;
  kavro::platform::AddWindowObserver(&cleaner);
  kavro::platform::SetMessageFilter(&AfxPreTranslateMessage);
  kavro::platform::SetIdleWork(&DeleteTempMapsWhenIdle);
}

// The class is registered on the first call only; its procedure is DefWindowProcW, and a window
// reaches AfxWndProc only through the subclassing HookCreation arranges.
LPCWSTR FrameworkClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"AfxWnd";
    RegisterClassExW(&wc);
    registered = true;
  }
  return u"AfxWnd";
}

}  // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

const MSG* AfxGetCurrentMessage() { return M().current.empty() ? nullptr : &M().current.back(); }

// Windows with no bound object get the system default; the push and pop around WindowProc are what
// Default and ReflectLastMsg read as the message being handled.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  M().current.push_back(MSG{hwnd, message, wParam, lParam, GetMessageTime(), {}});
  const LRESULT result = wnd->WindowProc(message, wParam, lParam);
  M().current.pop_back();
  // The map is read again because a handler may have detached the object or bound another one;
  // Detach precedes PostNcDestroy, so by then the handle no longer resolves to the object.
  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == wnd) {
      // The main window is gone: the application's loop ends.
      app->m_pMainWnd = nullptr;
      PostQuitMessage(0);
    }
    wnd->Detach();
    wnd->PostNcDestroy();
  }
  return result;
}

// With no main window, stop is null and the walk climbs until GetParent returns null. When the
// chain declines a message whose window has a root owner other than the main window, the main
// window still gets a look.
bool AfxPreTranslateMessage(MSG& msg) {
  CWnd* main = AfxGetMainWnd();
  HWND stop = main ? main->m_hWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(stop, &msg)) return true;
  // Windows outside the main window's family still give it a look.
  if (main && main->m_hWnd && msg.hwnd && GetAncestor(msg.hwnd, GA_ROOTOWNER) != stop)
    return main->PreTranslateMessage(&msg) != FALSE;
  return false;
}

// Temporaries and detached objects leave the window alone. AfxWndProc normally detaches on
// WM_NCDESTROY, hence the second check; during the destructor, the PostNcDestroy it calls resolves
// to CWnd's empty version.
CWnd::~CWnd() {
  if (m_hWnd && !m_bTemporary && FromHandlePermanent(m_hWnd) == this) {
    ::DestroyWindow(m_hWnd);
    if (m_hWnd) Detach();
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  auto it = M().permanent.find(hwnd);
  return it == M().permanent.end() ? nullptr : it->second;
}

// A bound object always wins; otherwise one wrapper per handle is made on first request and reused
// until DeleteTempMap or the window's destruction frees it, and m_bTemporary keeps that wrapper
// from destroying the window.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd || !::IsWindow(hwnd)) return nullptr;
  if (CWnd* w = FromHandlePermanent(hwnd)) return w;
  auto& slot = M().temporary[hwnd];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = hwnd;
    slot->m_bTemporary = true;
  }
  return slot.get();
}

void CWnd::DeleteTempMap() { M().temporary.clear(); }

// Fails for a null handle, an object already bound or a handle bound to another object; dropping
// the handle's temporary wrapper makes later FromHandle calls return this object.
BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  m_hWnd = hwnd;
  M().permanent[hwnd] = this;
  M().temporary.erase(hwnd);
  InstallFrameworkHooks();
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd && FromHandlePermanent(hwnd) == this) M().permanent.erase(hwnd);
  m_hWnd = nullptr;
  return hwnd;
}

// Attach comes first so that messages reaching AfxWndProc after the swap find this object; the
// previous procedure is kept in m_pfnSuper for DefWindowProc.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  m_pfnSuper =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

void CWnd::HookCreation() {
  // Default painting and erasing need the drawing layer's contexts before
  // the first window paints; dialogs get their template's font from it.
  kavro::gdi::InstallWindowPaintHooks();
  kavro::gdi::InstallDialogFontFactory();
  // Binds the next created window and routes it through AfxWndProc, keeping the class procedure in
  // m_pfnSuper; here PreSubclassWindow runs after the swap, unlike in SubclassWindow.
  kavro::platform::HookNextWindowCreation([this](HWND hwnd) {
    Attach(hwnd);
    m_pfnSuper =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    PreSubclassWindow();
  });
}

// PreCreateWindow may edit any field; if it refuses, PostNcDestroy is still called, as at a
// window's end. A null class falls back to the framework class, and the result is TRUE exactly
// when a handle came back.
BOOL CWnd::CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU id_or_menu, LPVOID param) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs;
  cs.dwExStyle = ex_style;
  cs.lpszClass = class_name;
  cs.lpszName = window_name;
  cs.style = static_cast<LONG>(style);
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = id_or_menu;
  cs.lpCreateParams = param;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  if (!cs.lpszClass) cs.lpszClass = FrameworkClass();
  HookCreation();
  HWND hwnd = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                              cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
  kavro::platform::HookNextWindowCreation(nullptr);  // unused when the class did not exist
  return hwnd ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // The rect {10, 20, 110, 70} gives x 10, y 20, width 100 and height 50; the control ID travels
  // in the menu slot.
  return CreateEx(ex_style, class_name, window_name, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param) {
  return CreateEx(0, class_name, window_name, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Replays the current message only when it is this window's, and otherwise returns 0, as it also
// does outside any handler. The message is copied first because DefWindowProc can dispatch nested
// messages whose pushes may reallocate current under msg.
LRESULT CWnd::Default() {
  const MSG* msg = AfxGetCurrentMessage();
  if (!msg || msg->hwnd != m_hWnd) return 0;
  const MSG copy = *msg;
  return DefWindowProc(copy.message, copy.wParam, copy.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (pResult) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    if (!OnNotify(wParam, lParam, &result)) return FALSE;
    if (pResult) *pResult = result;
    return TRUE;
  }
  // The colour messages meet the one WM_CTLCOLOR entry with their kind.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // The kind handed to the WM_CTLCOLOR entry is the offset from WM_CTLCOLORMSGBOX: that message
    // gives 0 and each later one the next number.
    const AFX_MSGMAP_ENTRY* e =
        FindEntry([](const AFX_MSGMAP_ENTRY& x) { return x.nMessage == WM_CTLCOLOR && x.nID == 0; });
    if (!e) return FALSE;
    AFX_CTLCOLOR cc{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
    if (!e->pfn(this, 0, reinterpret_cast<LPARAM>(&cc), &result)) return FALSE;
    if (pResult) *pResult = result;
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* e =
      FindEntry([message](const AFX_MSGMAP_ENTRY& x) { return x.nMessage == message && x.nID == 0 && x.nCode == 0; });
  if (!e || !e->pfn(this, wParam, lParam, &result)) return FALSE;
  if (pResult) *pResult = result;
  return TRUE;
}

// A message from a control goes to the control's object first; one with no control handle is
// routed as CN_COMMAND instead of with its code.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  if (control && ReflectLastMsg(control)) return TRUE;
  return OnCmdMsg(id, control ? code : CN_COMMAND, nullptr, nullptr);
}

// The entry must match the code and hold idFrom in its inclusive range: an entry for IDs 100 to
// 105 catches idFrom 103.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return FALSE;
  if (header->hwndFrom && ReflectLastMsg(header->hwndFrom, pResult)) return TRUE;
  const AFX_MSGMAP_ENTRY* e = FindEntry([&](const AFX_MSGMAP_ENTRY& x) {
    return x.nMessage == WM_NOTIFY && x.nCode == header->code && header->idFrom >= x.nID && header->idFrom <= x.nLastID;
  });
  LRESULT result = 0;
  if (!e || !e->pfn(this, header->idFrom, lParam, &result)) return FALSE;
  if (pResult) *pResult = result;
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// Only an object bound to the child is asked; an unbound child, or no message being handled, gives
// FALSE.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* pResult) {
  CWnd* wnd = FromHandlePermanent(child);
  const MSG* msg = AfxGetCurrentMessage();
  if (!wnd || !msg) return FALSE;
  const MSG copy = *msg;
  return wnd->OnChildNotify(copy.message, copy.wParam, copy.lParam, pResult);
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
  // For menus hwndItem holds a menu handle, not a control window, so nothing is reflected.
  if (dis && dis->CtlType != ODT_MENU && ReflectLastMsg(dis->hwndItem)) return;
  Default();
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// GetParent can yield an owner as well as a parent, so the walk follows owners too; unbound
// windows are skipped, and a null stop walks to the end.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* pMsg) {
  for (HWND hwnd = pMsg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    if (CWnd* wnd = FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hwnd == stop) break;
  }
  return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
