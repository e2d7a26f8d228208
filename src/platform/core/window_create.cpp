// Window classes, creation and destruction, the window record's data and the
// relations between windows.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/dialog.h"
#include "platform/core/menu.h"
#include "platform/core/window_state.h"

namespace kavro::platform::detail {

// Returns the one process-wide State, built on first use; windows, classes, z-order lists and the
// screen are all reached through it.
State& S() {
  static State state;
  return state;
}

// Looks a handle up in the window map and hides records marked dead, so a window stops resolving
// as soon as DestroyTree sets its dead flag, even before the record is erased.
Window* Find(HWND hwnd) {
  auto it = S().windows.find(hwnd);
  if (it == S().windows.end() || it->second->dead) return nullptr;
  return it->second.get();
}

// Like Find, but returns shared ownership, which keeps the record alive after DestroyTree erases
// it from the map while the caller still uses it.
std::shared_ptr<Window> Hold(HWND hwnd) {
  auto it = S().windows.find(hwnd);
  if (it == S().windows.end() || it->second->dead) return nullptr;
  return it->second;
}

// Folds only ASCII a to z to upper case, so class names match case-insensitively: "button" and
// "Button" both become the key "BUTTON"; other characters pass through unchanged.
std::u16string UpperName(std::u16string_view name) {
  std::u16string out(name);
  for (auto& ch : out)
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - 32);
  return out;
}

// Window and client rectangles are kept in screen coordinates, while callers give positions
// relative to the parent's client area; this is the offset between them, e.g. (100, 50) when the
// parent's client area starts there, and (0, 0) for top-level windows.
POINT PositionOrigin(const Window& w) {
  if (w.parent) {
    if (const Window* p = Find(w.parent)) return {p->client.left, p->client.top};
  }
  return {0, 0};
}

// Unlinks the window from its sibling list: the parent's children for a child, the top-level list
// otherwise.
void RemoveFromZOrder(Window& w) {
  auto& list = w.parent ? Find(w.parent)->children : S().top_level;
  list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

}  // namespace kavro::platform::detail

using namespace kavro::platform;
using namespace kavro::platform::detail;

namespace {

// Goes through the public RegisterClassExW, so built-in classes get the same upper-cased key as
// application classes.
void RegisterBuiltin(LPCWSTR name, UINT style, WNDPROC proc) {
  WNDCLASSEXW wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

// The built-in dialog class runs the default dialog procedure.
LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Makes sure the built-in classes exist before any lookup. Of the integer names, only 32770 is
// translated, to the dialog class's key; string names are upper-cased first.
const WindowClass* FindClass(LPCWSTR name) {
  EnsureBuiltinClasses();
  if (!name) return nullptr;
  std::u16string key;
  if (IS_INTRESOURCE(name)) {
    if (reinterpret_cast<ULONG_PTR>(name) == 32770) key = u"#32770";
  } else {
    key = UpperName(name);
  }
  auto it = S().classes.find(key);
  return it == S().classes.end() ? nullptr : it->second.get();
}

// Each call hands out a value 4 above the previous one, so no two windows created through it share
// a handle.
HWND NewHandle() {
  S().next_handle += 4;
  return reinterpret_cast<HWND>(S().next_handle);
}

void DestroyTree(Window& w);

}  // namespace

namespace {
LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefDlgProcW(hwnd, msg, wp, lp); }
}  // namespace

namespace kavro::platform::detail {
// The flag is set before the registrations run, so they happen once and a call that leads back
// here returns at once.
void EnsureBuiltinClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterBuiltin(u"#32770", CS_DBLCLKS | CS_SAVEBITS, DialogClassProc);
  RegisterBuiltin(u"BUTTON", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ButtonProc);
  RegisterBuiltin(u"STATIC", CS_DBLCLKS, StaticProc);
}
}  // namespace kavro::platform::detail

// Rejects a null descriptor, a missing or integer name and a missing procedure; a name already
// registered in any letter case returns 0.
ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
  auto key = UpperName(wc->lpszClassName);
  if (S().classes.count(key)) return 0;  // already registered, as the platform reports it
  auto cls = std::make_unique<WindowClass>();
  cls->name = wc->lpszClassName;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->icon = wc->hIcon;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  S().classes[key] = std::move(cls);
  // The atom is only a count: with n classes in the map after this insert it is 0xC000 + n, e.g.
  // 0xC003 for the third.
  return static_cast<ATOM>(0xC000 + S().classes.size());
}

// The instance is ignored. lpszClassName is set to point into the class record's own stored name.
BOOL GetClassInfoExW(HINSTANCE, LPCWSTR class_name, WNDCLASSEXW* wc) {
  const WindowClass* cls = FindClass(class_name);
  if (!cls || !wc) return FALSE;
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->hIcon = cls->icon;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  wc->lpszClassName = cls->name.c_str();
  return TRUE;
}

// Copies at most max_count - 1 characters and always terminates: a six-character name with
// max_count 4 yields three characters, a terminator and a return of 3.
int GetClassNameW(HWND hwnd, LPWSTR buffer, int max_count) {
  Window* w = Find(hwnd);
  if (!w || !buffer || max_count <= 0) return 0;
  const int n = std::min<int>(static_cast<int>(w->cls->name.size()), max_count - 1);
  std::copy_n(w->cls->name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

// The record is registered and linked into z-order before any message, so handlers can find it;
// then come the creation hook, the created observers, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
// WM_SIZE, WM_MOVE and finally showing. A handler may destroy the window at any step, so each step
// rechecks the handle and returns null.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  const WindowClass* cls = FindClass(class_name);
  if (!cls) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  if (child && !Find(parent)) return nullptr;  // a child needs a parent
  // An owner given for a non-child window must be live as well.
  if (parent && !Find(parent)) return nullptr;

  auto record = std::make_shared<Window>();
  Window& w = *record;
  w.handle = NewHandle();
  w.cls = cls;
  w.proc = cls->proc;
  // The window starts hidden even when WS_VISIBLE is requested; that bit is applied through
  // ShowWindow at the end, after the creation messages.
  w.style = style & ~WS_VISIBLE;
  w.ex_style = ex_style;
  w.instance = instance;
  if (child) {
    w.parent = parent;
    // For a child, the menu argument carries the control ID that GetDlgItem and GetDlgCtrlID read.
    w.id = reinterpret_cast<UINT_PTR>(menu);
  } else if (parent) {
    w.owner = GetAncestor(parent, GA_ROOT);  // pop-ups are owned by a top-level window
  }
  if (!child && !(style & WS_POPUP)) w.style |= WS_CLIPSIBLINGS | WS_CAPTION;  // overlapped windows have a caption

  // Default position and size for overlapped windows.
  const RECT& work = S().screen.work_area;
  // CW_USEDEFAULT in x replaces y as well, and in width replaces height as well. With the default
  // work area (0, 0, 1920, 1040) this gives position (26, 26) and size 1440 by 780.
  if (x == CW_USEDEFAULT) {
    x = work.left + 26;
    y = work.top + 26;
  }
  if (width == CW_USEDEFAULT) {
    width = Width(work) * 3 / 4;
    height = Height(work) * 3 / 4;
  }
  const POINT origin = PositionOrigin(w);
  // Negative sizes are clamped to zero so the rectangle never inverts.
  w.window = {origin.x + x, origin.y + y, origin.x + x + std::max(width, 0), origin.y + y + std::max(height, 0)};
  // The client rectangle equals the window rectangle until WM_NCCALCSIZE below narrows it; the
  // normal (restore) rectangle starts as the window rectangle.
  w.client = w.window;
  w.normal = w.window;
  w.pixels = PixelBuffer(Width(w.window), Height(w.window));
  // Only the dialog class gets the DialogState that the DWLP_ indices read and write.
  if (cls->name == u"#32770") w.dialog = std::make_unique<DialogState>();

  S().windows[w.handle] = record;
  if (child) {
    // New children go to the front of the list, which is the top of the sibling z-order.
    Find(parent)->children.insert(Find(parent)->children.begin(), w.handle);
  } else {
    S().top_level.insert(S().top_level.begin(), w.handle);
    RaiseTopLevel(w.handle);  // above nothing it owns yet, below its own topmost peers
  }
  HWND hwnd = w.handle;
  // The hook is taken out of State before it runs, so it fires for exactly one window, and a
  // window the hook itself creates does not receive it.
  if (auto hook = std::exchange(S().creation_hook, nullptr)) hook(hwnd);

  // The structure carries the position and size after CW_USEDEFAULT handling, still relative to
  // the parent, and the requested style including WS_VISIBLE.
  CREATESTRUCTW cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = window_name;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;

  Notify([&](WindowObserver& o) { o.OnWindowCreated(hwnd); });
  // A zero answer to WM_NCCREATE aborts creation: the window is destroyed and null returned.
  if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // First client rectangle, before WM_CREATE.
  if (!Find(hwnd)) return nullptr;
  {
    const POINT o = PositionOrigin(w);
    NCCALCSIZE_PARAMS params;
    // The proposed rectangle is sent relative to the parent's client area and converted back to
    // screen coordinates after the handler adjusts it.
    params.rgrc[0] = Offset(w.window, -o.x, -o.y);
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    Window* calc = Find(hwnd);
    if (!calc) return nullptr;
    calc->client = Offset(params.rgrc[0], o.x, o.y);
  }
  // Only -1 from WM_CREATE aborts creation; any other answer continues.
  if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  Window* created = Find(hwnd);
  if (!created) return nullptr;
  {
    const POINT o = PositionOrigin(*created);
    const RECT c = created->client;
    // WM_SIZE reports the client size and WM_MOVE the client's top-left relative to the parent's
    // client origin.
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(c), Height(c)));
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(c.left - o.x, c.top - o.y));
    if (!Find(hwnd)) return nullptr;
  }
  if (style & WS_VISIBLE) {
    if (style & WS_MAXIMIZE) {
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    } else if (style & WS_MINIMIZE) {
      ShowWindow(hwnd, SW_SHOWMINIMIZED);
    } else {
      ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
    }
  }
  return hwnd;
}

namespace {

// The local hold keeps the record alive to the end, although the window is erased from the map at
// the last step.
void DestroyTree(Window& w) {
  HWND hwnd = w.handle;
  auto hold = Hold(hwnd);
  // Makes DestroyWindow refuse this window while its destruction messages run.
  w.destroying = true;
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  // Children go after their parent's WM_DESTROY and before its WM_NCDESTROY.
  const auto children = w.children;
  for (HWND c : children)
    if (Window* cw = Find(c)) DestroyTree(*cw);
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  // Timers, queued messages, input and focus state for the handle are dropped only after
  // WM_NCDESTROY, the last message sent here.
  KillWindowTimers(hwnd);
  ForgetWindowInQueue(hwnd);
  ForgetWindowInInput(hwnd);
  ForgetWindowInFocusState(hwnd);
  if (w.system_menu) DestroyMenu(w.system_menu);
  w.system_menu = nullptr;
  if (w.parent) {
    if (Window* p = Find(w.parent)) {
      auto& list = p->children;
      list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    }
  } else {
    auto& list = S().top_level;
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
  }
  // From here Find and Hold no longer return this window, so observers notified next already see
  // it as gone.
  w.dead = true;
  Notify([&](WindowObserver& o) { o.OnWindowDestroyed(hwnd); });
  S().windows.erase(hwnd);  // the record lives on while a message to it still runs
}

}  // namespace

// Fails for unknown handles and for a window already being destroyed, which also keeps the
// recursive calls below from handling one window twice.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying) return FALSE;
  w->destroying = true;
  auto hold = Hold(hwnd);
  // Owned windows go first, as whole windows of their own.
  std::vector<HWND> owned;
  // Owned windows are gathered into a copy first because destroying each removes it from the list
  // being scanned; only top-level windows are scanned, since owners are only set on non-child
  // windows.
  for (HWND h : S().top_level)
    if (Window* o = Find(h); o && o->owner == hwnd) owned.push_back(h);
  for (HWND h : owned) DestroyWindow(h);
  // A visible window is hidden first through the positioning path, which clears capture and focus
  // inside it and tells observers before destruction.
  if (w->style & WS_VISIBLE)
    SetWindowPosInternal(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (S().active == hwnd) ActivateNextWindow(hwnd);
  DestroyTree(*w);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

// Children report their parent, pop-ups their owner, and overlapped windows null even when owned.
HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND new_parent) {
  Window* w = Find(child);
  // Only a child can move, and only to a live window that is neither itself nor one of its
  // descendants, which would form a cycle.
  if (!w || !(w->style & WS_CHILD) || !Find(new_parent) || child == new_parent || IsChild(child, new_parent))
    return nullptr;
  HWND old = w->parent;
  // The position relative to the parent's client area is kept: old client area at (100, 100) and
  // child at (110, 120) give (10, 20), so under a new parent whose client area starts at (300, 0)
  // the child lands at (310, 20).
  const POINT before = PositionOrigin(*w);
  const RECT rel = Offset(w->window, -before.x, -before.y);
  RemoveFromZOrder(*w);
  w->parent = new_parent;
  // Linked at the top of the new parent's children before repositioning, so the positioning call
  // already measures from the new parent.
  Find(new_parent)->children.insert(Find(new_parent)->children.begin(), child);
  SetWindowPosInternal(child, nullptr, rel.left, rel.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return old;
}

// Sibling lists are topmost first, so GW_HWNDNEXT gives the window below, GW_HWNDPREV the one
// above and GW_CHILD the topmost child.
HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (relation == GW_OWNER) return w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  const auto& list = w->parent ? Find(w->parent)->children : S().top_level;
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return (it + 1) == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == list.begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

// GA_ROOT follows parent links only; GA_ROOTOWNER then follows owner links from that root until it
// reaches a window without an owner.
HWND GetAncestor(HWND hwnd, UINT kind) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  switch (kind) {
    case GA_PARENT:
      return w->parent;
    case GA_ROOT:
      while (w->parent) w = Find(w->parent);
      return w->handle;
    case GA_ROOTOWNER: {
      HWND root = GetAncestor(hwnd, GA_ROOT);
      while (Window* r = Find(root)) {
        if (!r->owner) break;
        root = r->owner;
      }
      return root;
    }
    default:
      return nullptr;
  }
}

// Walks the parent chain upward, so a descendant at any depth counts; owner links are not followed
// and a window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
  for (Window* w = Find(hwnd); w && w->parent; w = Find(w->parent))
    if (w->parent == parent) return TRUE;
  return FALSE;
}

// With duplicate IDs, the match lowest in the sibling z-order is returned.
HWND GetDlgItem(HWND dialog, int id) {
  Window* w = Find(dialog);
  if (!w) return nullptr;
  // Children in creation order (the z-order list is topmost first).
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (Window* c = Find(*it); c && static_cast<int>(c->id) == id) return *it;
  return nullptr;
}

// Top-level windows give 0 even when an ID was stored with SetWindowLongPtrW.
int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && w->parent) ? static_cast<int>(w->id) : 0;
}

HWND GetDesktopWindow() { return nullptr; }

// Returns 0 for a bad handle or an unknown index. Styles pass through LONG, so a style with the
// high bit set, such as WS_POPUP, reads back negative. The DWLP_ indices answer only for
// dialog-class windows.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(w->ex_style));
    case GWLP_USERDATA:
      return w->user_data;
    default:
      break;
  }
  if (w->dialog) {
    if (index == DWLP_MSGRESULT) return w->dialog->msg_result;
    if (index == DWLP_DLGPROC) return reinterpret_cast<LONG_PTR>(w->dialog->proc);
    if (index == DWLP_USER) return w->dialog->user;
  }
  return 0;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // The old value is read through the getter first, so the return matches what a read would have
  // given.
  const LONG_PTR old = GetWindowLongPtrW(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is ignored and the current one kept.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_ID:
      w->id = static_cast<UINT_PTR>(value);
      return old;
    case GWLP_USERDATA:
      w->user_data = value;
      return old;
    case GWLP_HWNDPARENT:
      // Only non-child windows take an owner this way; for a child the call changes nothing.
      if (!(w->style & WS_CHILD)) w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      const DWORD next = static_cast<DWORD>(value);
      const DWORD before = index == GWL_STYLE ? w->style : w->ex_style;
      // An unchanged value sends no messages.
      if (next == before) return old;
      struct {
        DWORD old_style, new_style;
      } change{before, next};
      // The structure has the layout of the platform's STYLESTRUCT; a WM_STYLECHANGING handler may
      // rewrite new_style, and the rewritten value is what gets stored.
      SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
      if (!(w = Find(hwnd))) return old;
      (index == GWL_STYLE ? w->style : w->ex_style) = change.new_style;
      SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
      if (index == GWL_STYLE && ((before ^ change.new_style) & WS_VISIBLE))
        Notify([&](WindowObserver& o) { o.OnWindowShown(hwnd, (change.new_style & WS_VISIBLE) != 0); });
      if (index == GWL_EXSTYLE && ((before ^ change.new_style) & WS_EX_LAYERED))
        Notify([&](WindowObserver& o) { o.OnLayeredChanged(hwnd); });
      return old;
    }
    default:
      break;
  }
  if (w->dialog) {
    if (index == DWLP_MSGRESULT) w->dialog->msg_result = value;
    if (index == DWLP_DLGPROC) w->dialog->proc = reinterpret_cast<DLGPROC>(value);
    if (index == DWLP_USER) w->dialog->user = value;
  }
  return old;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  // Style words go through DWORD so their high bit is not sign-extended: 0x80000000 reaches
  // SetWindowLongPtrW as a positive value, while other indices keep their sign.
  const LONG_PTR v = (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                                  : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, v));
}

// Text lives with the window procedure, so these go through WM_SETTEXT, WM_GETTEXT and
// WM_GETTEXTLENGTH.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!Find(hwnd)) return FALSE;
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max_count) {
  if (!Find(hwnd) || !buffer || max_count <= 0) return 0;
  return static_cast<int>(
      SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(max_count), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
  if (!Find(hwnd)) return 0;
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// TRUE only when the window and every parent up the chain have WS_VISIBLE; owners do not count,
// and a bad handle gives FALSE.
BOOL IsWindowVisible(HWND hwnd) {
  for (Window* w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return Find(hwnd) != nullptr;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && (w->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && (w->style & WS_MINIMIZE)) ? TRUE : FALSE;
}
