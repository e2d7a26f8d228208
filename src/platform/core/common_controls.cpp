/*
 * Records the common-control sets the program asked for in one process-wide bit mask:
 * InitCommonControlsEx validates the bits and ORs them in, CommonControlsRegistered checks them,
 * and detail::ResetCommonControls clears the mask.
 */
#include "platform/core/common_controls.h"

#include "platform/core/window_state.h"

namespace {

constexpr DWORD kKnownSets = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES |
                             ICC_INTERNET_CLASSES | ICC_PAGESCROLLER_CLASS | ICC_NATIVEFNTCTL_CLASS |
                             ICC_STANDARD_CLASSES | ICC_LINK_CLASS;

DWORD& Registered() {
  static DWORD sets = 0;
  return sets;
}

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  // Any bit outside kKnownSets rejects the whole call, registering none of the bits.
  if (picce->dwICC & ~kKnownSets) return FALSE;
  Registered() |= picce->dwICC;
  return TRUE;
}

namespace kavro::platform {

bool CommonControlsRegistered(DWORD icc) { return (Registered() & icc) == icc; }

namespace detail {
void ResetCommonControls() { Registered() = 0; }
}  // namespace detail

}  // namespace kavro::platform
