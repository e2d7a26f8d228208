// The one place where the browser layer waits for the engine. The engine
// answers asynchronously (scripts run in another process), but the callers
// above expect answers at once, so a call waits here, letting events run,
// until its answer has come or a bound has passed: a page that never answers
// cannot freeze the client.
//
// Everything pending runs during the wait, the engine's own reports
// included: a hook may be called from inside another hook's synchronous call.
//
// By default events are run by iterating GLib's default main context. A
// presenter that runs its own message loop re-points the wait with
// SetWaitPump so that window messages keep flowing during the wait too.
#pragma once

#include <chrono>
#include <functional>

namespace kavro::web {

// How long a synchronous call into the engine waits for its answer.
inline constexpr std::chrono::milliseconds kEngineAnswerTimeout{5000};

// Runs pending events until `done` returns true or `timeout` has passed.
// True when done; `done` is checked before anything runs.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Runs events for at most `slice`, returning as soon as one was handled.
using WaitPump = std::function<void(std::chrono::milliseconds slice)>;

// Replaces the event runner that WaitUntil uses; null restores GLib's.
void SetWaitPump(WaitPump pump);

}  // namespace kavro::web
