// The site's sessions: which visitor of the login page has logged in as whom.
// Kept in memory only; a restarted site simply greets everyone as a guest.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kavro::demo_site {

class SessionStore {
 public:
  // At most `capacity` sessions are kept; opening one more forgets the
  // oldest, so a client that never sends its cookie back cannot grow the
  // store without bound.
  explicit SessionStore(size_t capacity) : m_capacity(capacity) {}

  // Starts a session for `player` (empty for a guest) under a new,
  // unguessable id and returns that id.
  std::string Open(std::string player);

  // The player of a known session ("" for a guest), or null.
  const std::string* Find(std::string_view id) const;

  void Close(std::string_view id);

 private:
  using Entry = std::pair<std::string, std::string>;  // id, player
  size_t m_capacity;
  std::list<Entry> m_entries;  // oldest first
  std::unordered_map<std::string, std::list<Entry>::iterator> m_byId;
};

}  // namespace kavro::demo_site
