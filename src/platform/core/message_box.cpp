/*
 * Shows a modal message box in four steps: record the request, disable the owner's enabled
 * top-level window, and push a loop handler that dispatches messages. The answer then comes from
 * the presenter if one is set, else from the responder, else from the type's first button. Finally
 * the handler is popped and the window the box disabled is re-enabled and, if visible,
 * reactivated.
 */
#include "platform/core/message_box.h"

#include <utility>

#include "platform/core/shown_record.h"
#include "platform/core/window_state.h"

namespace kavro::platform {
namespace {

MessageBoxResponder& Responder() {
  static MessageBoxResponder responder;
  return responder;
}

MessageBoxPresenter& Presenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

detail::ShownRecord<MessageBoxRequest>& Shown() {
  static detail::ShownRecord<MessageBoxRequest> shown;
  return shown;
}

// The default answer when nothing is installed, for example IDYES for MB_YESNOCANCEL. MB_OKCANCEL
// falls through to IDOK.
int FirstButton(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    case MB_RETRYCANCEL:
      return IDRETRY;
    default:
      return IDOK;
  }
}

}  // namespace

// Returns the previous responder.
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder) {
  return std::exchange(Responder(), std::move(responder));
}

std::vector<MessageBoxRequest> TakeShownMessageBoxes() { return Shown().Take(); }

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { Presenter() = std::move(presenter); }

}  // namespace kavro::platform

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  using namespace kavro::platform;
  MessageBoxRequest request{owner, text ? text : u"", caption ? caption : u"", type};
  Shown().Add(request);
  // The box is modal to its owner's top-level window; its loop keeps
  // dispatching timers and posted messages while the answer is awaited.
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // Only a window that was enabled is disabled and later re-enabled, so a box over an already
  // disabled window leaves it disabled.
  const bool disable = top && IsWindowEnabled(top);
  if (disable) EnableWindow(top, FALSE);
  detail::PushLoopHandler([](MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  });
  int answer;
  if (Presenter()) {
    answer = Presenter()(request);
  } else if (Responder()) {
    answer = Responder()(request);
  } else {
    answer = FirstButton(type);
  }
  detail::PopLoopHandler();
  // The owner may be destroyed while the box waits, and it is reactivated only when it is still
  // visible.
  if (disable && IsWindow(top)) {
    EnableWindow(top, TRUE);
    if (IsWindowVisible(top)) SetActiveWindow(top);
  }
  return answer;
}
