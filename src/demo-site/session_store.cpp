/*
 * Keeps sessions in a list ordered oldest first, plus a hash map from id to list position, so Find
 * and Close need no scan and Open evicts from the front.
 */
#include "demo-site/session_store.h"

#include <glib.h>

namespace kavro::demo_site {

std::string SessionStore::Open(std::string player) {
  gchar* uuid = g_uuid_string_random();
  std::string id;
  for (const gchar* p = uuid; *p; ++p) {
    if (*p != '-') id += *p;
  }
  g_free(uuid);
  // With a capacity of 0 the emptiness check ends the loop, so one session is still kept.
  while (!m_entries.empty() && m_entries.size() >= m_capacity) {
    m_byId.erase(m_entries.front().first);
    m_entries.pop_front();
  }
  m_entries.emplace_back(id, std::move(player));
  m_byId.emplace(id, std::prev(m_entries.end()));
  return id;
}

const std::string* SessionStore::Find(std::string_view id) const {
  const auto it = m_byId.find(std::string(id));
  return it == m_byId.end() ? nullptr : &it->second->second;
}

void SessionStore::Close(std::string_view id) {
  const auto it = m_byId.find(std::string(id));
  if (it == m_byId.end()) return;
  m_entries.erase(it->second);
  m_byId.erase(it);
}

}  // namespace kavro::demo_site
