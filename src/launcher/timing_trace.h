// Start-up timestamps for the whole-process benchmark: with the environment
// variable KAVRO_TRACE_TIMING set to 1, each traced moment writes one line
//   KAVRO_TIMING <event> <microseconds since the Unix epoch>
// to standard error. Without it nothing is written.
#pragma once

namespace kavro::launcher {

bool TimingTraceEnabled();
void TraceTiming(const char* event);

}  // namespace kavro::launcher
