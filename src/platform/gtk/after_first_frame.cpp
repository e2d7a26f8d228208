// Work that waits for a window's first frame: the window shows first, and
// what it does not need to show (an embedded browser's engine) is made while
// the user already sees it.
#include "platform/core/window.h"
#include "platform/gtk/presenter.h"
#include "platform/gtk/presenter_state.h"

namespace kavro::gtk::detail {

void Presenter::AfterFirstFrame(HWND hwnd, std::function<void()> then) {
  after_first_frame_.emplace(hwnd, std::move(then));
  if (TopLevelWindow* top = Mirror(GetAncestor(hwnd, GA_ROOT)); top && top->drawn()) ScheduleAfterFirstFrame();
}

void Presenter::ScheduleAfterFirstFrame() {
  if (after_first_frame_source_ || after_first_frame_.empty()) return;
  // Below the display's redrawing in priority: the frame being painted is
  // finished and sent before the waiting work starts.
  after_first_frame_source_ = g_idle_add(
      +[](gpointer data) -> gboolean {
        auto* self = static_cast<Presenter*>(data);
        self->after_first_frame_source_ = 0;
        self->RunAfterFirstFrame();
        return G_SOURCE_REMOVE;
      },
      this);
}

void Presenter::RunAfterFirstFrame() {
  gdk_display_flush(gdk_display_get_default());
  for (;;) {
    // Looked up afresh each time: the work run last may have destroyed
    // windows, whose waiting work went with them.
    auto due = after_first_frame_.begin();
    for (; due != after_first_frame_.end(); ++due) {
      const TopLevelWindow* top = Mirror(GetAncestor(due->first, GA_ROOT));
      if (top && top->drawn()) break;
    }
    if (due == after_first_frame_.end()) return;
    const std::function<void()> then = std::move(due->second);
    after_first_frame_.erase(due);
    then();
  }
}

}  // namespace kavro::gtk::detail

namespace kavro::gtk {

bool AfterFirstFrame(HWND hwnd, std::function<void()> then) {
  detail::Presenter* p = detail::Current();
  if (!p || !IsWindow(hwnd)) return false;
  p->AfterFirstFrame(hwnd, std::move(then));
  return true;
}

}  // namespace kavro::gtk
