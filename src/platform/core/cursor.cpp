/*
 * Hands out the addresses of two static chars as the arrow and wait cursor handles, and ShapeOf
 * maps a handle back to a shape. SetCursor swaps the single current handle in a function-local
 * state. It calls the presenter only when the handle changes.
 */
#include "platform/core/cursor.h"

#include <utility>

namespace {

// The shared system cursors: their handles are the addresses of these.
char g_arrow;
char g_wait;

HCURSOR Handle(char& cursor) { return reinterpret_cast<HCURSOR>(&cursor); }

struct CursorState {
  HCURSOR current = Handle(g_arrow);
  kavro::platform::CursorPresenter presenter;
};

CursorState& State() {
  static CursorState state;
  return state;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  // Only system cursors exist, so any non-null instance yields null.
  if (instance) return nullptr;
  if (name == IDC_ARROW) return Handle(g_arrow);
  if (name == IDC_WAIT) return Handle(g_wait);
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& state = State();
  const HCURSOR previous = std::exchange(state.current, cursor);
  // Setting the handle that is already current returns it and tells no presenter.
  if (state.presenter && previous != cursor) state.presenter(cursor);
  return previous;
}

HCURSOR GetCursor() { return State().current; }

namespace kavro::platform {

CursorShape ShapeOf(HCURSOR cursor) {
  if (cursor == Handle(g_arrow)) return CursorShape::kArrow;
  if (cursor == Handle(g_wait)) return CursorShape::kWait;
  return CursorShape::kNone;
}

void SetCursorPresenter(CursorPresenter presenter) { State().presenter = std::move(presenter); }

}  // namespace kavro::platform
