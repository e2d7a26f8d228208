#include "platform/shell/handle_table.h"

namespace kavro::platform {

std::uintptr_t NextHandleNumber() {
  // Small numbers and the all-ones pattern mean "no handle" to callers.
  static std::atomic<std::uintptr_t> next{0x10000};
  return next.fetch_add(4);
}

}  // namespace kavro::platform
