// The thread's message queue, sending and dispatching, timers on the clock,
// the event source the loops wait on, and the modal loop.
#include <algorithm>
#include <deque>
#include <utility>
#include <variant>

#include "platform/core/dialog.h"
#include "platform/core/window_state.h"

namespace kavro::platform::detail {
namespace {

// SetTimer raises any shorter period to this floor. A 0 ms request becomes 10 ms, so a taken timer
// always falls due later than now, and AdvanceClock's step loop moves forward instead of firing
// again at one instant.
constexpr UINT kMinTimerMs = 10;
// Limits how deeply idle handlers may re-enter the clock's wait, for instance through a modal loop
// they open. At 16 nested calls WaitForEvent returns false, so GetMessageW returns -1 and
// RunModalLoop returns -1.
constexpr int kMaxIdleDepth = 16;

// due is an absolute time on the event source's clock. A non-null proc travels in the WM_TIMER
// lParam, so DispatchMessageW calls it instead of the window procedure.
struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  std::uint64_t due = 0;
  TIMERPROC proc = nullptr;
};

using QueueItem = std::variant<MSG, InputEvent>;

// The event source used when none is installed. Time moves only when AdvanceClock sets now, and a
// wait runs the idle handler once; its answer decides whether the caller keeps looping.
class VirtualClock final : public EventSource {
 public:
  std::uint64_t NowMs() override { return now; }
  bool WaitForEvent(std::uint64_t) override;
  std::uint64_t now = 0;
};

// The queue state for the process, reached through Q(). Posted messages and raw input share items
// in arrival order. quit is a flag rather than an item, so WM_QUIT comes out only after every
// matching item is gone.
struct Queue {
  std::deque<QueueItem> items;
  bool quit = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  // Windowless timers get ids by pre-increment from this value, and ResetQueue leaves it counting.
  UINT_PTR next_thread_timer = 0x7FFF0000;
  VirtualClock clock;
  // Null selects the built-in clock, as Source() shows.
  EventSource* source = nullptr;
  IdleHandler idle;
  int idle_depth = 0;
  std::function<void()> idle_work;
  MessageFilter filter;
  // A stack of modal loop handlers; only the back one receives messages in
  // HandleWithInnermostLoop.
  std::vector<MessageHandler> loops;
  // The last message retrieved by a loop or a peek, which GetMessageTime and GetMessagePos read.
  MSG last{};
};

Queue& Q() {
  static Queue q;
  return q;
}

EventSource& Source() { return Q().source ? *Q().source : static_cast<EventSource&>(Q().clock); }

// The deadline is ignored, since virtual time cannot pass while waiting. The result is the idle
// handler's answer, or false when there is no handler or the depth limit is reached.
bool VirtualClock::WaitForEvent(std::uint64_t) {
  auto& q = Q();
  if (!q.idle || q.idle_depth >= kMaxIdleDepth) return false;
  ++q.idle_depth;
  const IdleHandler handler = q.idle;  // the handler may replace itself
  const bool more = handler();
  --q.idle_depth;
  return more;
}

// A window filter accepts that window or any window IsChild reports under it. A 0..0 range accepts
// every message number; otherwise both bounds are inclusive.
bool Matches(const MSG& m, HWND filter, UINT min, UINT max) {
  if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
  if (min == 0 && max == 0) return true;
  return m.message >= min && m.message <= max;
}

// Searches depth first over visible windows, parent before children, so the first window with a
// non-empty update region wins; a hidden window hides its whole subtree. frame_dirty is cleared
// before WM_NCPAINT so a re-entrant search does not send it twice, and the window is looked up
// again because the handler may destroy it.
bool FindPaint(const std::vector<HWND>& list, MSG* out) {
  for (HWND h : list) {
    Window* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    if (w->frame_dirty) {
      w->frame_dirty = false;
      SendMessageW(h, WM_NCPAINT, 1, 0);
      if (!(w = Find(h))) continue;
    }
    if (!IsEmpty(w->update)) {
      *out = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(Source().NowMs()), S().cursor};
      return true;
    }
    if (FindPaint(w->children, out)) return true;
  }
  return false;
}

// The earliest deadline among hover tracking and all timers; AdvanceClock steps to it and the
// clock's wait receives it.
std::uint64_t NextDue() {
  std::uint64_t due = NextHoverDue();
  for (const Timer& t : Q().timers) due = std::min(due, t.due);
  return due;
}

}  // namespace

// TranslateMessage uses this so the generated character message is the very next one taken.
void PostAtFront(const MSG& msg) { Q().items.emplace_front(msg); }
void QueueInput(const InputEvent& event) { Q().items.emplace_back(event); }

// Priority is fixed: queued items in order, then quit, then paint, then hover, then the earliest
// due timer. A posted message therefore beats a due timer, and paint appears only when nothing
// matching is queued. Without remove it is a peek: items stay and timers are not rescheduled.
bool TakeMessage(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  auto& q = Q();
  const std::uint64_t now = Source().NowMs();
  for (std::size_t i = 0; i < q.items.size(); ++i) {
    if (auto* input = std::get_if<InputEvent>(&q.items[i])) {
      // Input becomes a message, once, when a loop reaches it.
      MSG converted;
      const InputEvent event = *input;
      // Erasing before converting makes the conversion happen once. If ConvertInput rejects the
      // event, decrementing i (wrapping at zero, undone by the loop's increment) revisits the item
      // that moved into this slot.
      q.items.erase(q.items.begin() + static_cast<std::ptrdiff_t>(i));
      if (!ConvertInput(event, now, &converted)) {
        --i;
        continue;
      }
      // The converted message stays queued even if the filter below rejects it.
      q.items.insert(q.items.begin() + static_cast<std::ptrdiff_t>(i), converted);
    }
    const MSG& m = std::get<MSG>(q.items[i]);
    if (!Matches(m, filter, min, max)) continue;
    *msg = m;
    if (remove) q.items.erase(q.items.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  // Reached only when no queued item matched; a peek leaves the flag set.
  if (q.quit) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, static_cast<DWORD>(now), S().cursor};
    if (remove) q.quit = false;
    return true;
  }
  // Paint is never stored, so it is never removed either. It keeps coming while the update region
  // is non-empty, and only the window filter is checked because the range was tested here.
  if ((min == 0 && max == 0) || (WM_PAINT >= min && WM_PAINT <= max)) {
    MSG paint;
    if (FindPaint(S().top_level, &paint) && Matches(paint, filter, 0, 0)) {
      *msg = paint;
      return true;
    }
  }
  // A hover that fired is taken to have queued something, so the search starts over.
  if (FireDueHover(now)) return TakeMessage(msg, filter, min, max, remove);
  Timer* due = nullptr;
  // The strict less-than keeps the earlier timer in the list when two are due at the same time.
  for (Timer& t : q.timers)
    if (t.due <= now && (!due || t.due < due->due)) due = &t;
  if (due) {
    MSG m{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), static_cast<DWORD>(now), S().cursor};
    if (Matches(m, filter, min, max)) {
      // The timer is rescheduled from now, not from its old due time. A 100 ms timer due at 100
      // but taken at 350 next falls due at 450: one WM_TIMER rather than three.
      if (remove) due->due = now + due->period;
      *msg = m;
      return true;
    }
  }
  return false;
}

bool WaitForNextEvent() {
  if (Q().idle_work) Q().idle_work();
  return Source().WaitForEvent(NextDue());
}

void PushLoopHandler(MessageHandler handler) { Q().loops.push_back(std::move(handler)); }
void PopLoopHandler() { Q().loops.pop_back(); }

// The handler is copied because it may push or pop loops, and that can reallocate the stack.
void HandleWithInnermostLoop(MSG& msg) {
  if (!Q().loops.empty()) {
    const MessageHandler handler = Q().loops.back();
    handler(msg);
  } else if (!Q().filter || !Q().filter(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // A WM_PAINT that a filter took, or a procedure left unvalidated, would be
  // generated again and again.
  if (msg.message == WM_PAINT)
    if (Window* w = Find(msg.hwnd)) w->update = {};
}

void KillWindowTimers(HWND hwnd) {
  auto& t = Q().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }), t.end());
}

// Only messages for the window are dropped; raw input events stay and are converted later.
void ForgetWindowInQueue(HWND hwnd) {
  auto& items = Q().items;
  items.erase(std::remove_if(items.begin(), items.end(),
                             [&](const QueueItem& it) {
                               const MSG* m = std::get_if<MSG>(&it);
                               return m && m->hwnd == hwnd;
                             }),
              items.end());
}

void ResetQueue() {
  auto& q = Q();
  q.items.clear();
  q.quit = false;
  q.timers.clear();
  q.clock.now = 0;
  q.source = nullptr;
  q.idle = nullptr;
  q.filter = nullptr;
  q.loops.clear();
  q.last = MSG{};
}

}  // namespace kavro::platform::detail

using namespace kavro::platform;
using namespace kavro::platform::detail;

// Synchronous: the procedure runs now on the caller's stack and the queue is bypassed. The result
// is 0 for an unknown window or one without a procedure.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto hold = Hold(hwnd);
  if (!hold || !hold->proc) return 0;
  return hold->proc(hwnd, message, wparam, lparam);
}

// A null window posts a thread message, which DispatchMessageW sends to no window procedure. A
// non-null window must exist.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (hwnd && !Find(hwnd)) return FALSE;
  Q().items.emplace_back(MSG{hwnd, message, wparam, lparam, static_cast<DWORD>(Source().NowMs()), S().cursor});
  return TRUE;
}

// Only sets a flag; a later call overwrites the code.
void PostQuitMessage(int exit_code) {
  Q().quit = true;
  Q().quit_code = exit_code;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  MSG m;
  if (!TakeMessage(&m, hwnd, filter_min, filter_max, (remove & PM_REMOVE) != 0)) return FALSE;
  Q().last = m;
  if (msg) *msg = m;
  return TRUE;
}

// Waits between attempts. When the source has nothing more to give it returns -1, which callers
// must test apart from FALSE.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  MSG m;
  while (!TakeMessage(&m, hwnd, filter_min, filter_max, true)) {
    if (!WaitForNextEvent()) return -1;
  }
  Q().last = m;
  if (msg) *msg = m;
  return m.message == WM_QUIT ? FALSE : TRUE;
}

// Only letters, digits and five control keys produce characters. 'A' (0x41) without Shift becomes
// 'a' (0x61) and stays 'A' with Shift; digits ignore Shift.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const int vk = static_cast<int>(msg->wParam);
  WCHAR ch = 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (vk >= 'A' && vk <= 'Z') {
    ch = static_cast<WCHAR>(shift ? vk : vk + 32);
  } else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK ||
             vk == VK_TAB) {
    ch = static_cast<WCHAR>(vk);
  }
  if (!ch) return FALSE;
  PostAtFront(MSG{msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, msg->lParam, msg->time, msg->pt});
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  // A timer callback is called directly, with the message time as its last argument, and the
  // window is skipped, even when it is null.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!msg->hwnd) return 0;
  const LRESULT result = SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A window procedure that forgot to validate would be asked again forever.
    if (Window* w = Find(msg->hwnd)) w->update = {};
  }
  return result;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

DWORD GetMessageTime() { return Q().last.time; }
DWORD GetMessagePos() { return static_cast<DWORD>(MAKELONG(Q().last.pt.x, Q().last.pt.y)); }
BOOL InSendMessage() { return FALSE; }

// Setting an existing window timer again replaces its period, callback and due time. A zero id is
// returned as 1 so the result never reads as failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  if (hwnd && !Find(hwnd)) return 0;
  auto& q = Q();
  // Windowless timers ignore the passed id and always get a fresh one, so each call adds a timer
  // rather than replacing one.
  if (!hwnd) id = ++q.next_thread_timer;
  const UINT period = std::max(elapse_ms, kMinTimerMs);
  const std::uint64_t due = Source().NowMs() + period;
  for (Timer& t : q.timers)
    if (t.hwnd == hwnd && t.id == id) {
      t = Timer{hwnd, id, period, due, proc};
      return id ? id : 1;
    }
  q.timers.push_back(Timer{hwnd, id, period, due, proc});
  return id ? id : 1;
}

// A windowless timer must be killed with the id SetTimer returned.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& t = Q().timers;
  const auto before = t.size();
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; }), t.end());
  return t.size() != before;
}

DWORD GetTickCount() { return static_cast<DWORD>(Source().NowMs()); }

namespace kavro::platform {

void SetEventSource(EventSource* source) { Q().source = source; }
IdleHandler SetIdleHandler(IdleHandler handler) { return std::exchange(Q().idle, std::move(handler)); }

void SetIdleWork(std::function<void()> work) { Q().idle_work = std::move(work); }
MessageFilter SetMessageFilter(MessageFilter filter) { return std::exchange(Q().filter, std::move(filter)); }
std::uint64_t ClockMs() { return Source().NowMs(); }

// Handles everything available without waiting. WM_QUIT is posted again and the pump stops,
// leaving it for the loop that owns it.
void PumpMessages() {
  MSG msg;
  while (TakeMessage(&msg, nullptr, 0, 0, true)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns it
      return;
    }
    Q().last = msg;
    HandleWithInnermostLoop(msg);
  }
}

// Steps the clock from deadline to deadline so each timer fires at its own time. With no hover
// pending and one 100 ms timer set at 0, AdvanceClock(250) fires it at 100 and 200, stops because
// 300 lies past 250, then sets now to 250. It moves only the built-in clock and stops early on
// quit.
void AdvanceClock(std::uint32_t ms) {
  auto& clock = Q().clock;
  const std::uint64_t target = clock.now + ms;
  PumpMessages();
  for (;;) {
    const std::uint64_t due = NextDue();
    if (due > target || Q().quit) break;
    clock.now = std::max(clock.now, due);
    PumpMessages();
  }
  clock.now = std::max(clock.now, target);
  PumpMessages();
}

// Returns 0 when ended() becomes true, 1 on WM_QUIT (posted again for the outer loop) and -1 when
// waiting fails. The handler pushed here also serves nested pumps until it is popped.
int RunModalLoop(const std::function<bool()>& ended, HWND dialog) {
  PushLoopHandler([dialog](MSG& msg) {
    // With the framework's filter installed, its pre-translation chain decides
    // about dialog keys itself (a dialog's own PreTranslateMessage calls
    // IsDialogMessageW), so a window can keep Enter and Esc from its dialog.
    if (Q().filter) {
      if (Q().filter(msg)) return;
    } else if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) {
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  });
  int result = 0;
  while (!ended()) {
    MSG msg;
    if (TakeMessage(&msg, nullptr, 0, 0, true)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        result = 1;
        break;
      }
      Q().last = msg;
      HandleWithInnermostLoop(msg);
      continue;
    }
    if (!WaitForNextEvent()) {
      result = -1;
      break;
    }
  }
  PopLoopHandler();
  return result;
}

}  // namespace kavro::platform
