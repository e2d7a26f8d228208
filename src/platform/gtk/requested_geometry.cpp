#include "platform/gtk/requested_geometry.h"

#include <algorithm>

namespace kavro::gtk {
namespace {

// A window manager that keeps ignoring our requests must not make the queue
// grow without end.
constexpr std::size_t kMaxOutstanding = 64;

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }
bool Same(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

template <typename T>
bool Request(std::deque<T>& outstanding, std::optional<T>& last, T value) {
  if (last && Same(*last, value)) return false;
  last = value;
  outstanding.push_back(value);
  if (outstanding.size() > kMaxOutstanding) outstanding.pop_front();
  return true;
}

// Whether `value` answers a request of ours; drops that request and every
// older one, which the display has passed.
template <typename T>
std::optional<T> Answer(std::deque<T>& outstanding, T value, T believed) {
  const auto it = std::find_if(outstanding.begin(), outstanding.end(), [&](const T& v) { return Same(v, value); });
  if (it != outstanding.end()) {
    outstanding.erase(outstanding.begin(), it + 1);
    return std::nullopt;
  }
  // Not ours: whatever we still wait for was overruled.
  outstanding.clear();
  if (Same(value, believed)) return std::nullopt;
  return value;
}

}  // namespace

bool RequestedGeometry::RequestPosition(POINT position) { return Request(positions_, last_position_, position); }

bool RequestedGeometry::RequestSize(SIZE size) { return Request(sizes_, last_size_, size); }

DisplayChange RequestedGeometry::Confirm(POINT position, SIZE size, POINT believed_position, SIZE believed_size) {
  DisplayChange change;
  const bool move_answered = !positions_.empty() && std::any_of(positions_.begin(), positions_.end(),
                                                                [&](const POINT& p) { return Same(p, position); });
  change.moved = Answer(positions_, position, believed_position);
  // A move of a shown window is sent at once, with the size the window has;
  // a resize asked for with it follows with the next layout. Until then the
  // display reports the new place with the former size, which is not news.
  const bool resize_on_its_way = move_answered && !sizes_.empty() && displayed_size_ && Same(size, *displayed_size_);
  if (!resize_on_its_way) change.resized = Answer(sizes_, size, believed_size);
  displayed_size_ = size;
  // What the display has now is what the next request is measured against.
  if (change.moved) last_position_ = position;
  if (change.resized) last_size_ = size;
  return change;
}

void RequestedGeometry::Forget() {
  positions_.clear();
  sizes_.clear();
  last_position_.reset();
  last_size_.reset();
}

}  // namespace kavro::gtk
