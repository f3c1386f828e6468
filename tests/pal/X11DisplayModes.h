#pragma once

// Display modes added to an X server's list, as a user's xrandr --newmode and --addmode
// add them: a test's own Xvfb starts with its screen's size as its one mode.

#include <utility>
#include <vector>

namespace TestTools {

// Lists a 60 Hz mode of each (width, height) on the first output of the X server that
// DISPLAY names, beside the modes it has; false when the server cannot be reached or
// refuses one. Call before the program under test starts its video: SDL reads the list
// then.
bool AddDisplayModes(const std::vector<std::pair<int, int>>& sizes);

} // namespace TestTools
