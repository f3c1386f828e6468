#pragma once

#include <cstdint>

namespace PAL {

// SDL's video subsystem, counted: every window holds it while it lives. The hints
// the program relies on are set before SDL first starts: no signal handlers of
// SDL's own (Ctrl+C stays fatal rather than becoming an SDL quit that nothing
// reads) and the X11 window class "QEL3DRenderingWindow" unless the environment
// names another. Returns false when video cannot start (no display).
bool AcquireVideo();
void ReleaseVideo();

// Starts SDL's event queue once per process and keeps it to the end, so a quit
// message posted before or between windows stays queued.
void EnsureEventQueue();

} // namespace PAL
