// The record of what a process has shown of one kind (message boxes, pop-up
// menus), for those who ask what was shown. A client shows such things for as
// long as it runs (the close question at every visit to the game), so only
// the latest are kept.
#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

namespace kavro::platform::detail {

template <typename Entry>
class ShownRecord {
 public:
  static constexpr std::size_t kKept = 64;

  void Add(Entry entry) {
    if (entries_.size() == kKept) entries_.pop_front();
    entries_.push_back(std::move(entry));
  }

  // The entries kept, oldest first; the record is then empty.
  std::vector<Entry> Take() {
    std::vector<Entry> out(std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
    entries_.clear();
    return out;
  }

  void Clear() { entries_.clear(); }

 private:
  std::deque<Entry> entries_;
};

}  // namespace kavro::platform::detail
