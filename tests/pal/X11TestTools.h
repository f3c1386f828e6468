#pragma once

// Test helpers that talk to the X server the way a window manager would, on a
// connection of their own. Errors about windows that vanish meanwhile (other
// tests run in the same X server) are ignored. X11's headers stay in the .cpp:
// their macros clash with GoogleTest's names.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace TestTools {

using X11Window = unsigned long;

// A picture of the screen: RGB, rows from the top.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 3>> pixels;

    const std::array<std::uint8_t, 3>& At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

bool HasDisplay();

// The X11 window behind an SDL window, or 0.
X11Window GetX11Window(SDL_Window* window);
// Returns once the X server has handled every request SDL made for the window, so
// another connection sees its effect.
void WaitForServer(SDL_Window* window);

class X11Connection {
public:
    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool IsOpen() const { return display_ != nullptr; }

    // Sends WM_DELETE_WINDOW, as a window manager's close button does.
    void SendCloseRequest(X11Window window);
    std::string GetClassName(X11Window window);
    // The first viewable window of the process whose class is the one given, or 0.
    X11Window FindViewableWindow(const std::string& className, long processId);
    // Client size of a window.
    std::pair<int, int> GetSize(X11Window window);
    // Width and height of the first picture of the window's _NET_WM_ICON; zeros when it has none.
    std::pair<long, long> GetIconSize(X11Window window);
    // What the screen shows now; empty when it cannot be read.
    ScreenImage ReadScreen();

private:
    long GetProcessId(X11Window window);
    // Up to count values of a 32-bit-format property; empty when the window has none.
    std::vector<long> ReadLongs(X11Window window, const char* property, long count);
    X11Window FindIn(X11Window parent, const std::string& className, long processId);

    void* display_;
};

} // namespace TestTools
