#pragma once

#include "pal/PAL_Window.h"

#include <GL/gl.h>

#include <cstdint>

namespace Renderer {

// Shows a picture drawn in the lower-left corner of a larger back buffer whole at its
// place in the window (full screen in a display mode larger than the picture): copies
// it into a texture, clears the back buffer to black and draws the texture, smoothed,
// over the place. Every OpenGL state it changes is restored, so the renderer's record of
// the state stays exact. The context current at the first Show must be current at the
// others and at destruction.
class PictureScaler {
public:
    PictureScaler() = default;
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // Between the frame's drawing and the buffer swap. textureUnits: the units the
    // frame may have left texturing on.
    void Show(const PAL::Window::PicturePlace& place, std::int32_t textureUnits);

private:
    // A texture of at least the picture's size bound on the first unit, for a picture
    // copied into its lower-left corner.
    void BindTexture(std::int32_t pictureWidth, std::int32_t pictureHeight);
    // The picture into the texture, its last column and row once more beside it, so
    // that smoothing at the picture's edges takes no texel from outside it.
    void CopyPicture(std::int32_t width, std::int32_t height) const;
    void DrawPicture(const PAL::Window::PicturePlace& place) const;

    GLuint texture_ = 0;
    std::int32_t textureWidth_ = 0;
    std::int32_t textureHeight_ = 0;
};

} // namespace Renderer
