/*
 * Implements PAL::Window on SDL. The constructor takes a counted hold on SDL video, sets the
 * OpenGL attributes, centres and creates the hidden window, and stores a back-pointer under a data
 * key so FromWindowId can map SDL window ids back to Window objects. Setters record their value in
 * a field first and apply it only while handle_ is non-null, so they still work after Destory.
 * Positions are converted between SDL's client-area coordinates and the outer corner using the
 * border sizes. FitPicture letterboxes the picture, using 64-bit cross products.
 */
#include "pal/PAL_Window.h"

#include "pal/PAL_CallFailureReporter.h"
#include "pal/PAL_IconFile.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Path.h"
#include "pal/PAL_Video.h"

#include <SDL.h>

namespace PAL {

namespace {

// Key under which each SDL window carries its Window pointer. It is set at creation and cleared
// before the window is destroyed, so FromWindowId finds no stale object.
constexpr const char* kWindowDataKey = "PAL::Window";

// SDL reads these attributes when a window is created, so they must be set before
// SDL_CreateWindow.
void RequestOpenGLPixelFormat()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

Window::ScreenArea GetUsableScreenArea()
{
    SDL_Rect bounds{};
    // On failure the area stays all zero. GetCentredOrigin then returns 0, 0, because no positive
    // size fits strictly inside a zero area.
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
        return {};
    }
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

} // namespace

Window::Window(std::int32_t clientWidth, std::int32_t clientHeight)
{
    // Kept so the destructor releases video only when this window took a hold.
    videoAcquired_ = AcquireVideo();
    RequestOpenGLPixelFormat();
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetCentredOrigin(GetUsableScreenArea(), clientWidth, clientHeight, x, y);

    PAL_TRACE_CALL("SDL_CreateWindow", "PAL::Window::Window");
    handle_ = SDL_CreateWindow("", x, y, clientWidth, clientHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    CheckWin32Call(handle_ == nullptr);
    if (handle_ != nullptr) {
        SDL_SetWindowData(handle_, kWindowDataKey, this);
    }
}

Window::~Window()
{
    // The window is destroyed while the video subsystem that made it is still held.
    Destory();
    if (videoAcquired_) {
        ReleaseVideo();
    }
}

void Window::Destory()
{
    pixelFormat_ = 0;
    if (handle_ == nullptr) {
        return;
    }
    // Unbinds the context first so no OpenGL context stays current on a destroyed window. A
    // failure is reported, but destruction goes on.
    if (SDL_GL_GetCurrentWindow() == handle_) {
        PAL_TRACE_CALL("SDL_GL_MakeCurrent", "PAL::Window::Destory");
        const int result = SDL_GL_MakeCurrent(handle_, nullptr);
        CheckWin32Call(result != 0);
    }
    SDL_SetWindowData(handle_, kWindowDataKey, nullptr);
    SDL_DestroyWindow(handle_);
    handle_ = nullptr;
}

void Window::SetTitle(const char* title)
{
    title_ = title != nullptr ? title : "";
    if (handle_ != nullptr) {
        SDL_SetWindowTitle(handle_, title_.c_str());
    }
}

void Window::SetIcon(const char* iconPath)
{
    iconPath_ = iconPath != nullptr ? iconPath : "";
    IconImage image;
    // The path is recorded even when there is no window or the file does not load, so GetIcon
    // returns what was asked for.
    if (handle_ == nullptr || !LoadIconFile(ToNativePath(iconPath_.c_str()), image)) {
        return;
    }
    // The surface wraps image's pixels without copying them, with 4 bytes per pixel in each row.
    // It is freed while image is still in scope.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        SDL_SetWindowIcon(handle_, surface);
        SDL_FreeSurface(surface);
    }
}

bool Window::SetPixelFormat(std::int32_t index)
{
    pixelFormat_ = index;
    return true;
}

void Window::SetMaximizeBox(bool on)
{
    maximizeBox_ = on;
    UpdateStyle();
}

void Window::SetBorder(bool on)
{
    border_ = on;
    UpdateStyle();
}

void Window::SetResizable(bool on)
{
    resizable_ = on;
    UpdateStyle();
}

void Window::UpdateStyle()
{
    if (handle_ == nullptr) {
        return;
    }
    // Resizable only takes effect with a border. SetResizable(true) on a borderless window leaves
    // it fixed until SetBorder(true).
    SDL_SetWindowBordered(handle_, border_ && caption_ ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(handle_, border_ && resizable_ ? SDL_TRUE : SDL_FALSE);
}

void Window::SetTopMost(bool on)
{
    if (handle_ != nullptr) {
        SDL_SetWindowAlwaysOnTop(handle_, on ? SDL_TRUE : SDL_FALSE);
    }
}

void Window::SetVisible(bool visible)
{
    visible_ = visible;
    if (handle_ == nullptr) {
        return;
    }
    if (visible) {
        SDL_ShowWindow(handle_);
    } else {
        SDL_HideWindow(handle_);
    }
}

void Window::SetClientSize(std::int32_t width, std::int32_t height)
{
    if (handle_ != nullptr) {
        SDL_SetWindowSize(handle_, width, height);
    }
}

void Window::GetClientSize(std::int32_t& width, std::int32_t& height) const
{
    width = 0;
    height = 0;
    if (handle_ != nullptr) {
        SDL_GetWindowSize(handle_, &width, &height);
    }
}

void Window::SetPictureSize(std::int32_t width, std::int32_t height)
{
    pictureWidth_ = width;
    pictureHeight_ = height;
}

Window::PicturePlace Window::GetPicturePlace() const
{
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    GetClientSize(clientWidth, clientHeight);
    return FitPicture(pictureWidth_, pictureHeight_, clientWidth, clientHeight);
}

void Window::SetPosition(std::int32_t x, std::int32_t y)
{
    if (handle_ == nullptr) {
        return;
    }
    std::int32_t left = 0;
    std::int32_t top = 0;
    GetBorderSizes(left, top);
    // Callers give the outer corner, but SDL places the client area, so the left and top border
    // sizes are added. For example, 100, 100 with borders 4 and 30 puts the client area at 104,
    // 130.
    SDL_SetWindowPosition(handle_, x + left, y + top);
}

void Window::GetPosition(std::int32_t& x, std::int32_t& y) const
{
    x = 0;
    y = 0;
    if (handle_ == nullptr) {
        return;
    }
    std::int32_t left = 0;
    std::int32_t top = 0;
    GetBorderSizes(left, top);
    SDL_GetWindowPosition(handle_, &x, &y);
    x -= left;
    y -= top;
}

void Window::GetBorderSizes(std::int32_t& left, std::int32_t& top) const
{
    // Without a window manager there are no borders and SDL reports an error.
    if (SDL_GetWindowBordersSize(handle_, &top, &left, nullptr, nullptr) != 0) {
        left = 0;
        top = 0;
    }
}

void Window::RequestClose()
{
    bool veto = false;
    if (closeCallback_ != nullptr) {
        // The callback may set veto. Without a callback, a close request always posts the quit
        // message.
        closeCallback_(this, &veto);
    }
    if (!veto) {
        PostQuitMessage();
    }
}

Window* Window::FromWindowId(std::uint32_t windowId)
{
    SDL_Window* handle = SDL_GetWindowFromID(windowId);
    return handle != nullptr ? static_cast<Window*>(SDL_GetWindowData(handle, kWindowDataKey)) : nullptr;
}

void Window::GetCentredOrigin(const ScreenArea& screen, std::int32_t width, std::int32_t height,
                              std::int32_t& x, std::int32_t& y)
{
    x = screen.x;
    y = screen.y;
    // Example: an 800 x 600 client area on a 1920 x 1040 area at 0, 0 gets 560, 220. A client area
    // as wide as the screen area stays at the area's corner.
    if (width < screen.width && height < screen.height) {
        x += (screen.width - width) / 2;
        y += (screen.height - height) / 2;
    }
}

Window::PicturePlace Window::FitPicture(std::int32_t pictureWidth, std::int32_t pictureHeight,
                                        std::int32_t clientWidth, std::int32_t clientHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        // Without a picture size, the picture is the client area itself, so IsAsDrawn holds.
        return {clientWidth, clientHeight, clientHeight, 0, 0, clientWidth, clientHeight};
    }
    PicturePlace place{pictureWidth, pictureHeight, clientHeight, 0, 0, clientWidth, clientHeight};
    // Cross-multiplied: whether the client area is narrower than the picture for its height.
    const std::int64_t widthByPictureHeight = std::int64_t{clientWidth} * pictureHeight;
    const std::int64_t heightByPictureWidth = std::int64_t{clientHeight} * pictureWidth;
    // Example: 640 x 480 in 1920 x 1080 gives 921600 > 691200, so the client area is relatively
    // wide. Width becomes 691200 / 480 = 1440, height stays 1080, and x = 240, y = 0.
    if (widthByPictureHeight <= heightByPictureWidth) {
        place.height = static_cast<std::int32_t>(widthByPictureHeight / pictureWidth);
    } else {
        place.width = static_cast<std::int32_t>(heightByPictureWidth / pictureHeight);
    }
    place.x = (clientWidth - place.width) / 2;
    place.y = (clientHeight - place.height) / 2;
    return place;
}

} // namespace PAL
