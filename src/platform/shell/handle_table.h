// Handles of the shell facilities: numbers standing for objects the layer
// keeps until the handle is closed. One counter serves every table, so a
// handle of one kind is never taken for another.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace kavro::platform {

std::uintptr_t NextHandleNumber();

template <typename T>
class HandleTable {
 public:
  template <typename Handle>
  Handle Add(std::shared_ptr<T> object) {
    std::lock_guard lock(m_mutex);
    const std::uintptr_t number = NextHandleNumber();
    m_objects.emplace(number, std::move(object));
    return reinterpret_cast<Handle>(number);
  }

  // The object stays alive for the caller even if another thread closes the
  // handle meanwhile.
  template <typename Handle>
  std::shared_ptr<T> Find(Handle handle) {
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == m_objects.end() ? nullptr : it->second;
  }

  template <typename Handle>
  bool Remove(Handle handle) {
    std::lock_guard lock(m_mutex);
    return m_objects.erase(reinterpret_cast<std::uintptr_t>(handle)) == 1;
  }

 private:
  std::mutex m_mutex;
  std::map<std::uintptr_t, std::shared_ptr<T>> m_objects;
};

}  // namespace kavro::platform
