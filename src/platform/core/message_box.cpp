#include "platform/core/message_box.h"

#include <utility>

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

std::vector<MessageBoxRequest>& Shown() {
  static std::vector<MessageBoxRequest> shown;
  return shown;
}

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

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder) {
  return std::exchange(Responder(), std::move(responder));
}

std::vector<MessageBoxRequest> TakeShownMessageBoxes() { return std::exchange(Shown(), {}); }

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { Presenter() = std::move(presenter); }

}  // namespace kavro::platform

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  using namespace kavro::platform;
  MessageBoxRequest request{owner, text ? text : u"", caption ? caption : u"", type};
  Shown().push_back(request);
  if (Presenter()) return Presenter()(request);
  if (Responder()) return Responder()(request);
  return FirstButton(type);
}
