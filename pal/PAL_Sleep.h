#pragma once

#include <cstdint>

namespace PAL {

// Plain sleep of the calling thread. Zero milliseconds gives up the rest of the
// time slice once (the zero-length sleep of the frame-rate lock). Returns true.
// The thread manager adds the form that a stop request can cut short.
bool Sleep(std::int32_t milliseconds);

// Sleeps for a span given to the fraction of a millisecond; at least that long, and
// longer by the scheduler's wake-up delay. Nothing for a span of 0 or less.
void SleepFor(double milliseconds);

} // namespace PAL
