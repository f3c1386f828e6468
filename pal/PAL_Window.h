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

    // How the picture drawn into the window shows in its client area. The picture is
    // drawn from the client area's lower-left corner at its own size; x, y, width and
    // height are the part of the client area that shows it, in client pixels counted
    // from the top-left corner.
    struct PicturePlace {
        std::int32_t pictureWidth = 0;
        std::int32_t pictureHeight = 0;
        std::int32_t clientHeight = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;

        // Whether the picture shows where and as large as it is drawn.
        bool IsAsDrawn() const
        {
            return x == 0 && y + height == clientHeight && width == pictureWidth && height == pictureHeight;
        }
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

    // The size of the picture drawn into the window. While the client area has another
    // size (full screen in a display mode larger than the picture), the picture is shown
    // whole in it, scaled alike both ways and centred, with black around it, and
    // pointer positions are reported in the picture's pixels (PAL::GetClientArea).
    // 0 x 0, the default, is the client size itself.
    void SetPictureSize(std::int32_t width, std::int32_t height);
    PicturePlace GetPicturePlace() const;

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

    // A picture shown whole in a client area: as large as fits with its sides in
    // proportion (rounded down), centred (integer halves). A picture without a size is
    // the client area itself.
    static PicturePlace FitPicture(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t clientWidth,
                                   std::int32_t clientHeight);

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
    std::int32_t pictureWidth_ = 0;
    std::int32_t pictureHeight_ = 0;
};

} // namespace PAL
