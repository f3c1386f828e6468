#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace PAL {

// The program's top-level window on SDL. It is created hidden and OpenGL-ready
// (RGBA8, depth 24, stencil 8, double buffered, compatibility profile), because the
// pixel format is fixed when the window is made; SetPixelFormat only records the
// renderer's choice. Sizes are client sizes. Positions are the outer top-left
// corner in screen coordinates. Only the close request has a callback; the
// message pump (PAL::PumpMessages) delivers it.
class Window {
public:
    // Runs when the window manager asks the window to close. The veto flag starts
    // false; setting it keeps the program running.
    using CloseCallback = void (*)(Window* window, bool* veto);

    // A screen area in pixels, used to centre new windows.
    struct ScreenArea {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    // Creates the hidden window with a client area of width x height, centred on
    // the first display's usable area. A window that cannot be created is a
    // reported call failure.
    Window(std::int32_t clientWidth, std::int32_t clientHeight);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Releases the OpenGL binding (when this window's context is current) and the
    // window. The destructor runs it; calling it again does nothing.
    void Destory();

    void SetTitle(const char* title);
    const char* GetTitle() const { return title_.c_str(); }

    // Loads an ".ico" file (PNG or 32-bit entries; the largest that decodes) and
    // gives it to the window. A file that does not load is ignored silently.
    void SetIcon(const char* iconPath);
    const char* GetIcon() const { return iconPath_.c_str(); }

    // Records the renderer's pixel-format index; the format itself was fixed when
    // the window was created. Returns true.
    bool SetPixelFormat(std::int32_t index);
    std::int32_t GetPixelFormat() const { return pixelFormat_; }

    // The maximize box is only recorded: SDL windows have no separate box.
    void SetMaximizeBox(bool on);
    void SetBorder(bool on);
    void SetResizable(bool on);
    // Applies border and resizable to the window; the client area keeps its size.
    void UpdateStyle();

    void SetTopMost(bool on);
    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }
    bool HasBorder() const { return border_; }
    bool IsResizable() const { return resizable_; }
    bool HasMaximizeBox() const { return maximizeBox_; }
    bool HasMinimizeBox() const { return minimizeBox_; }

    void SetClientSize(std::int32_t width, std::int32_t height);
    void GetClientSize(std::int32_t& width, std::int32_t& height) const;
    void SetPosition(std::int32_t x, std::int32_t y);
    void GetPosition(std::int32_t& x, std::int32_t& y) const;

    // The SDL window (for the OpenGL context, the mouse and the display code);
    // null once destroyed.
    SDL_Window* GetHandle() const { return handle_; }

    void SetCloseCallback(CloseCallback callback) { closeCallback_ = callback; }

    // Handles a close request as the window manager's would arrive: the close
    // callback runs and, unless it vetoes, the quit message is posted.
    void RequestClose();

    // The window behind an SDL window id, or null.
    static Window* FromWindowId(std::uint32_t windowId);

    // Top-left corner of a width x height client area centred on the screen area
    // (integer halves); the area's own corner when the client area does not fit
    // strictly inside it.
    static void GetCentredOrigin(const ScreenArea& screen, std::int32_t width, std::int32_t height,
                                 std::int32_t& x, std::int32_t& y);

private:
    void GetBorderSizes(std::int32_t& left, std::int32_t& top) const;

    SDL_Window* handle_ = nullptr;
    bool videoAcquired_ = false;
    std::string title_;
    std::string iconPath_;
    bool minimizeBox_ = true;
    bool maximizeBox_ = true;
    bool caption_ = true;
    bool border_ = true;
    bool visible_ = false;
    bool resizable_ = true;
    CloseCallback closeCallback_ = nullptr;
    std::int32_t pixelFormat_ = 0;
};

} // namespace PAL
