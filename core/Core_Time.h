#pragma once

namespace Core {

// The program's millisecond clock. The origin is arbitrary; only differences mean
// anything. Safe to call from any thread and before the Core starts.
double GetTime();

// The monotonic high-resolution clock in milliseconds; GetTime reads it.
double GetTimeHighResolution();

} // namespace Core
