#pragma once

namespace PAL {

// Keeps the messages of the system's sound library (alsa-lib) off the terminal. On a
// machine without a sound card, opening or listing sound devices makes alsa-lib write
// a handful of "ALSA lib ..." lines to stderr on its own; the engine reports a missing
// device itself. The library is loaded here, when it is installed, and stays loaded,
// so that the sound driver that loads it later shares its quiet error handler. Where
// the library is absent nothing happens. Call before the first sound device is listed
// or opened; calling again does nothing more.
void SilenceSoundLibraryErrors();

} // namespace PAL
