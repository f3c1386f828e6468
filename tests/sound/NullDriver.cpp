#include <cstdlib>

namespace {

// OpenAL Soft reads its driver list once, at its first call: these tests always run
// on the null driver, which mixes in real time without making a sound.
const bool nullDriverChosen = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

} // namespace
