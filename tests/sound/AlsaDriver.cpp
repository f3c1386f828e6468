#include <cstdlib>

namespace {

// OpenAL Soft reads its driver list once, at its first call: these tests open their
// devices through the ALSA driver, as a normal start on Linux does.
const bool alsaDriverChosen = setenv("ALSOFT_DRIVERS", "alsa", 1) == 0;

} // namespace
