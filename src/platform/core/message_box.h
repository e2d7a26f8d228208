// Message boxes. With a display the presenter shows a real modal dialog;
// headless, a responder installed by the test answers and records each box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/types.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace kavro::platform {

struct MessageBoxRequest {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT type = MB_OK;
};

// Answers a message box shown without a display. It runs inside the box's
// modal loop, so it may advance the clock or pump messages before it answers.
using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;

// Installs the responder (null: every box answers with its first button) and
// returns the previous one.
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);

// The boxes shown since the last call, oldest first, at most the latest 64;
// the record is cleared.
std::vector<MessageBoxRequest> TakeShownMessageBoxes();

// The presenter installs the real dialog here; null restores the headless path.
using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace kavro::platform
