// Synchronous script calls into a shown page: the engine runs the function in
// the page's process and answers later; the caller waits for that answer
// within the bounded wait (wait.h).
#pragma once

#include <string>

#include "platform/core/types.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _JSCValue JSCValue;
typedef struct _GVariant GVariant;

namespace kavro::web {

// Where a call runs: among the page's own scripts, or in a world of the
// host's own where the page cannot redefine what the host uses.
enum class ScriptWorld { kPage, kHost };

struct ScriptAnswer {
  // S_OK; DISP_E_EXCEPTION when the script threw (message in `error`);
  // RPC_E_TIMEOUT when no answer came within the wait.
  HRESULT result = E_FAIL;
  JSCValue* value = nullptr;  // owned; set on S_OK
  std::string error;

  ScriptAnswer() = default;
  ScriptAnswer(ScriptAnswer&& other) noexcept;
  ScriptAnswer& operator=(ScriptAnswer&&) = delete;
  ScriptAnswer(const ScriptAnswer&) = delete;
  ~ScriptAnswer();
};

// Runs `body` as the body of an async function whose parameters are the
// entries of `arguments` (a floating or owned a{sv}; consumed). A promise the
// function returns is waited for, within the same bound.
ScriptAnswer CallFunction(WebKitWebView* view, const char* body, GVariant* arguments, ScriptWorld world);

}  // namespace kavro::web
