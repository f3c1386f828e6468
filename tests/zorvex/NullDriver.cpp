#include <cstdlib>

namespace {

// OpenAL Soft reads its driver list once, at its first call: the games of these tests
// run their sound manager on the null driver, which makes no sound.
const bool nullDriverChosen = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

} // namespace
