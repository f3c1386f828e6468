#pragma once

#include <cstdint>

namespace PAL {

// SDL's video subsystem, counted: every window holds it while it lives. The hints
// the program relies on are set before SDL first starts: no signal handlers of
// SDL's own (Ctrl+C stays fatal rather than becoming an SDL quit that nothing
// reads), the X11 window class "QEL3DRenderingWindow" and the display drivers
// (X11, then Wayland), each unless the environment names another. Returns false
// when video cannot start (no display).
bool AcquireVideo();
void ReleaseVideo();

// Holds SDL's video subsystem for its own lifetime. Anything that makes several
// display queries in a row keeps one, so video starts once instead of per query.
class VideoSession {
public:
    VideoSession() : acquired_(AcquireVideo()) {}
    ~VideoSession()
    {
        if (acquired_) {
            ReleaseVideo();
        }
    }
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    bool IsAvailable() const { return acquired_; }

private:
    bool acquired_;
};

// Starts SDL's event queue once per process and keeps it to the end, so a quit
// message posted before or between windows stays queued.
void EnsureEventQueue();

} // namespace PAL
