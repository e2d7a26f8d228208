// Runs the client's own message loop until a condition holds or the time is
// up, as tests and benchmarks on a display wait for the engine and the X
// server.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"

namespace kavro::test {

// True when `done` held. The answer is the one that ended the loop: asking
// `done` again afterwards could see a later state (a page that was complete
// and has just started loading again).
inline bool RunLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                         std::chrono::milliseconds poll = std::chrono::milliseconds(10)) {
  const std::uint64_t deadline = platform::ClockMs() + static_cast<std::uint64_t>(timeout.count());
  // The loop asks `done` after every message; the timer's messages make it
  // ask at least every `poll` while nothing else happens.
  const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(poll.count()), nullptr);
  bool met = false;
  platform::RunModalLoop([&] {
    met = done();
    return met || platform::ClockMs() > deadline;
  });
  KillTimer(nullptr, timer);
  return met;
}

}  // namespace kavro::test
