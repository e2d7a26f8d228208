#include "platform/web/wait.h"

#include <glib.h>

#include <utility>

namespace kavro::web {
namespace {

WaitPump& CurrentPump() {
  static WaitPump pump;
  return pump;
}

// One blocking iteration of the default context that a timer wakes up when
// nothing else happens within the slice.
void GLibPump(std::chrono::milliseconds slice) {
  GSource* wake = g_timeout_source_new(static_cast<guint>(slice.count()));
  g_source_set_callback(
      wake, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
  g_source_attach(wake, nullptr);
  g_main_context_iteration(nullptr, TRUE);
  g_source_destroy(wake);
  g_source_unref(wake);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (CurrentPump()) {
      CurrentPump()(left);
    } else {
      GLibPump(left);
    }
  }
  return true;
}

void SetWaitPump(WaitPump pump) { CurrentPump() = std::move(pump); }

}  // namespace kavro::web
