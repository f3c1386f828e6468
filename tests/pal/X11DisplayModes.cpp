/*
 * Adds one mode per requested size to the first output listed in the default X server's RandR
 * screen resources, on a connection of its own. While it works, a temporary error handler records
 * any refusal in a shared flag. X reports errors asynchronously, so the XSync before the old
 * handler comes back is what lets the flag count in the result.
 */
#include "tests/pal/X11DisplayModes.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstddef>
#include <string>

namespace TestTools {

namespace {

constexpr unsigned long kRefreshRate = 60;

// Shared by NoteRefusal and AddDisplayModes, and cleared before each attempt.
bool refused = false;

int NoteRefusal(Display*, XErrorEvent*)
{
    refused = true;
    return 0;
}

// A mode without blanking: its refresh rate is the dot clock over its pixels.
XRRModeInfo DescribeMode(int width, int height, std::string& name)
{
    name = std::to_string(width) + "x" + std::to_string(height);
    XRRModeInfo mode{};
    mode.width = static_cast<unsigned>(width);
    mode.height = static_cast<unsigned>(height);
    mode.hTotal = mode.width;
    mode.vTotal = mode.height;
    // With no blanking, hTotal*vTotal is just the pixel count. For 1024x768 the dot clock is
    // 1024*768*60 = 47,185,920, so dotClock/(hTotal*vTotal) gives 60 Hz.
    mode.dotClock = static_cast<unsigned long>(mode.width) * mode.height * kRefreshRate;
    // The mode only points into the caller's string, so that string must outlive every use of the
    // mode. Here it lives through XRRCreateMode in the same loop iteration.
    mode.name = name.data();
    mode.nameLength = static_cast<unsigned>(name.size());
    return mode;
}

// False when the server lists no output to add them to.
bool AddToFirstOutput(Display* display, const std::vector<std::pair<int, int>>& sizes)
{
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (resources == nullptr) {
        return false;
    }
    const bool hasOutput = resources->noutput > 0;
    // With no outputs the loop body never runs, but the resources are still freed and false is
    // returned.
    for (std::size_t index = 0; hasOutput && index < sizes.size(); ++index) {
        std::string name;
        XRRModeInfo mode = DescribeMode(sizes[index].first, sizes[index].second, name);
        XRRAddOutputMode(display, resources->outputs[0], XRRCreateMode(display, root, &mode));
    }
    XRRFreeScreenResources(resources);
    return hasOutput;
}

} // namespace

bool AddDisplayModes(const std::vector<std::pair<int, int>>& sizes)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    refused = false;
    const auto previousHandler = XSetErrorHandler(&NoteRefusal);
    const bool added = AddToFirstOutput(display, sizes);
    XSync(display, False); // every answer in, refusals included
    XSetErrorHandler(previousHandler);
    XCloseDisplay(display);
    return added && !refused;
}

} // namespace TestTools
