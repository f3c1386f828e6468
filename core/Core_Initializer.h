#pragma once

namespace Core {

// Start-up guard of the Core. The first live initializer creates the global memory
// lock and chooses the clock; the last one to end tears the lock down. Further
// initializers only count. Created and destroyed on the main thread only.
class Initializer {
public:
    Initializer();
    ~Initializer();
    Initializer(const Initializer&) = delete;
    Initializer& operator=(const Initializer&) = delete;

    // True when the clock is the high-resolution counter (always so on this platform).
    bool IsHighResolutionClock() const { return highResolutionClock_; }

    // Number of initializers alive.
    static int GetLiveCount();

private:
    bool highResolutionClock_ = true;
};

} // namespace Core
