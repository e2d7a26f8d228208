// Tells the display's answers to our own requests apart from what the
// desktop's window manager does on its own.
//
// Every move and resize we ask of the display comes back later as a configure
// notification, possibly after further requests of ours: during a drag the
// window may already be three positions further on. A notification that
// repeats a position or size we asked for is such an echo and changes
// nothing; any other one is the window manager's doing (the user moved,
// snapped or resized the window through it, or it constrained our request),
// and the window manager is the authority on where the window is.
#pragma once

#include <deque>
#include <optional>

#include "platform/core/types.h"

namespace kavro::gtk {

struct DisplayChange {
  std::optional<POINT> moved;   // the window manager's new position
  std::optional<SIZE> resized;  // the window manager's new size
  bool any() const { return moved || resized; }
};

class RequestedGeometry {
 public:
  // Requests that repeat the last one are not sent, and not recorded.
  // False: nothing needs to be sent.
  bool RequestPosition(POINT position);
  bool RequestSize(SIZE size);

  // A configure notification. `believed_*`: where the window manager of
  // src/platform/core has the window now.
  DisplayChange Confirm(POINT position, SIZE size, POINT believed_position, SIZE believed_size);
  // A configure notification that is no news (the window is settling after a
  // change of state, or not shown): only the size the display has is kept.
  void NoteDisplayedSize(SIZE size) { displayed_size_ = size; }

  // The window left the display (hidden or minimised), or settled after a
  // change of state: outstanding requests will not be answered in order any
  // more, and the next request is sent whatever the last one was. The size
  // the display last reported stays what it is.
  void Forget();

 private:
  std::deque<POINT> positions_;  // oldest first, unanswered
  std::deque<SIZE> sizes_;
  std::optional<POINT> last_position_;
  std::optional<SIZE> last_size_;
  std::optional<SIZE> displayed_size_;  // as the display last reported it, whatever we asked
};

}  // namespace kavro::gtk
