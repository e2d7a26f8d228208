/*
 * Reads the switch once per process and writes one flushed line per traced event to standard
 * error.
 */
#include "launcher/timing_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kavro::launcher {

bool TimingTraceEnabled() {
  // Only the exact value "1" enables it; the lambda runs once, at the first call.
  static const bool enabled = [] {
    const char* value = std::getenv("KAVRO_TRACE_TIMING");
    return value && std::strcmp(value, "1") == 0;
  }();
  return enabled;
}

void TraceTiming(const char* event) {
  if (!TimingTraceEnabled()) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  std::fprintf(stderr, "KAVRO_TIMING %s %lld\n", event, micros);
  std::fflush(stderr);
}

}  // namespace kavro::launcher
