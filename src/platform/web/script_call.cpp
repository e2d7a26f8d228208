/*
 * Runs a function in a web view and blocks until its answer comes or the wait gives up. A Pending
 * record is shared by the waiting caller and the completion callback, which the wait's event loop
 * runs; the abandoned flag decides which of them frees it.
 */
#include "platform/web/script_call.h"

#include <webkit2/webkit2.h>

#include <utility>

#include "platform/web/oleauto.h"
#include "platform/web/wait.h"

namespace kavro::web {
namespace {

// The isolated world the host's own scripts run in.
constexpr char kHostWorld[] = "kavro-host";

struct Pending {
  bool done = false;
  bool abandoned = false;
  JSCValue* value = nullptr;
  GError* error = nullptr;

  ~Pending() {
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
  }
};

}  // namespace

// Takes the value from the source so that only one destructor unrefs it.
ScriptAnswer::ScriptAnswer(ScriptAnswer&& other) noexcept
    : result(other.result), value(std::exchange(other.value, nullptr)), error(std::move(other.error)) {}

ScriptAnswer::~ScriptAnswer() {
  if (value) g_object_unref(value);
}

ScriptAnswer CallFunction(WebKitWebView* view, const char* body, GVariant* arguments, ScriptWorld world) {
  ScriptAnswer answer;
  // The state outlives this call when the answer comes after the wait gave
  // up; the callback then frees it.
  auto* pending = new Pending;
  // A null world name runs the function among the page's own scripts.
  webkit_web_view_call_async_javascript_function(
      view, body, -1, arguments, world == ScriptWorld::kHost ? kHostWorld : nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* state = static_cast<Pending*>(data);
        state->value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &state->error);
        state->done = true;
        if (state->abandoned) delete state;
      },
      pending);
  // If the wait gives up, the callback later finds abandoned set and deletes the record along with
  // any value it received.
  if (!WaitUntil([pending] { return pending->done; }, kEngineAnswerTimeout)) {
    pending->abandoned = true;
    answer.result = RPC_E_TIMEOUT;
    return answer;
  }
  if (pending->value) {
    answer.result = S_OK;
    answer.value = std::exchange(pending->value, nullptr);
  } else {
    answer.result = DISP_E_EXCEPTION;
    // A failure with no message still gets text for the caller.
    answer.error = pending->error && pending->error->message ? pending->error->message : "script failed";
  }
  delete pending;
  return answer;
}

}  // namespace kavro::web
