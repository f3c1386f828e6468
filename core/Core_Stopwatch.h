#pragma once

namespace Core {

// Measures spans on the millisecond clock. Zero and stopped after construction
// and after Reset.
class Stopwatch {
public:
    // Does nothing while running; resumes a paused watch without moving its start.
    void Start();
    // Clears every field; always returns false.
    bool Reset();
    // Running: time since the start. Stopped: stop minus start.
    double GetElapsedMilliseconds() const;

    bool IsRunning() const { return running_; }

private:
    double start_ = 0.0;
    double stop_ = 0.0;
    bool running_ = false;
    bool paused_ = false;
};

} // namespace Core
