/*
 * Wraps the Xlib calls that tests need. The free functions reach the display that SDL's window
 * lives on through SDL_GetWindowWMInfo. X11Connection opens a separate connection from DISPLAY and
 * queries windows, properties and the root image on it. FindViewableWindow walks the window tree
 * depth-first, matching map state, WM_CLASS class and _NET_WM_PID. The constructor installs a
 * no-op error handler, so a failed request leaves default-filled results, such as zero sizes or
 * empty names, instead of ending the process through Xlib's default handler.
 */
#include "tests/pal/X11TestTools.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>
#include <vector>

namespace TestTools {

namespace {

Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}

int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

bool ReadWindowInfo(SDL_Window* window, SDL_SysWMinfo& info)
{
    // SDL_GetWindowWMInfo checks info.version against the linked library, so it must be filled
    // first.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE;
}

} // namespace

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

X11Window GetX11Window(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // Yields 0 whenever SDL cannot supply the window-manager info.
    return ReadWindowInfo(window, info) ? info.info.x11.window : 0;
}

void WaitForServer(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (ReadWindowInfo(window, info)) {
        // Runs on SDL's own connection: it flushes that connection and waits until the server has
        // answered every request queued there.
        XSync(info.info.x11.display, False);
    }
}

X11Connection::X11Connection() : display_(XOpenDisplay(nullptr))
{
    // Xlib keeps one error handler for the whole process, not one per connection. It stays
    // installed after this object is destroyed.
    XSetErrorHandler(&IgnoreError);
}

X11Connection::~X11Connection()
{
    if (display_ != nullptr) {
        XCloseDisplay(AsDisplay(display_));
    }
}

void X11Connection::SendCloseRequest(X11Window window)
{
    Display* display = AsDisplay(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    // The timestamp slot that WM_DELETE_WINDOW messages carry in data.l[1].
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, XSendEvent delivers to the client that created the window, which
    // is the program under test.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

std::string X11Connection::GetClassName(X11Window window)
{
    XClassHint hint{};
    if (XGetClassHint(AsDisplay(display_), window, &hint) == 0) {
        return {};
    }
    // Only the class part is returned. Both strings were allocated by Xlib and are freed
    // separately.
    std::string name = hint.res_class != nullptr ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

X11Window X11Connection::FindViewableWindow(const std::string& className, long processId)
{
    return FindIn(DefaultRootWindow(AsDisplay(display_)), className, processId);
}

long X11Connection::GetProcessId(X11Window window)
{
    const std::vector<long> values = ReadLongs(window, "_NET_WM_PID", 1);
    // Gives 0 when the property is missing or is not in 32-bit format.
    return values.size() == 1 ? values[0] : 0;
}

std::vector<long> X11Connection::ReadLongs(X11Window window, const char* property, long count)
{
    Display* display = AsDisplay(display_);
    Atom type = 0;
    int format = 0;
    unsigned long read = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The offset and length are counted in 32-bit units. Xlib hands back format-32 data as an
    // array of C long, which is why it is read as long below.
    XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, count, False, AnyPropertyType,
                       &type, &format, &read, &remaining, &data);
    std::vector<long> values;
    if (data != nullptr && format == 32) {
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + read);
    }
    XFree(data);
    return values;
}

X11Window X11Connection::FindIn(X11Window parent, const std::string& className, long processId)
{
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(AsDisplay(display_), parent, &root, &parentOfParent, &children, &count) == 0) {
        return 0;
    }
    X11Window found = 0;
    // Stops at the first match, in pre-order: a non-matching child's subtree is searched before
    // its later siblings. A matching window's own descendants are not searched.
    for (unsigned int index = 0; index < count && found == 0; ++index) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(AsDisplay(display_), children[index], &attributes);
        if (attributes.map_state == IsViewable && GetClassName(children[index]) == className &&
            GetProcessId(children[index]) == processId) {
            found = children[index];
        } else {
            found = FindIn(children[index], className, processId);
        }
    }
    XFree(children);
    return found;
}

std::pair<int, int> X11Connection::GetSize(X11Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(AsDisplay(display_), window, &attributes);
    return {attributes.width, attributes.height};
}

std::pair<long, long> X11Connection::GetIconSize(X11Window window)
{
    const std::vector<long> values = ReadLongs(window, "_NET_WM_ICON", 2);
    // _NET_WM_ICON begins with the width and height of its first image.
    return values.size() == 2 ? std::make_pair(values[0], values[1]) : std::make_pair(0L, 0L);
}

ScreenImage X11Connection::ReadScreen()
{
    Display* display = AsDisplay(display_);
    const int screen = DefaultScreen(display);
    ScreenImage shot;
    XImage* image = XGetImage(display, RootWindow(display, screen), 0, 0,
                              static_cast<unsigned>(DisplayWidth(display, screen)),
                              static_cast<unsigned>(DisplayHeight(display, screen)), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return shot;
    }
    shot.width = image->width;
    shot.height = image->height;
    // Filled row by row with emplace_back, which matches the y*width+x indexing of
    // ScreenImage::At.
    shot.pixels.reserve(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
    const std::array<unsigned long, 3> masks{image->red_mask, image->green_mask, image->blue_mask};
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            std::array<std::uint8_t, 3>& rgb = shot.pixels.emplace_back();
            for (std::size_t channel = 0; channel < masks.size(); ++channel) {
                // Each channel is masked and then shifted down by its mask's trailing zeros. For
                // example, red_mask 0xFF0000 shifts by 16, so pixel 0x336699 gives red 0x33.
                rgb[channel] = static_cast<std::uint8_t>((pixel & masks[channel]) >> std::countr_zero(masks[channel]));
            }
        }
    }
    XDestroyImage(image);
    return shot;
}

} // namespace TestTools
