/*
 * Copies a picture from the lower-left of the back buffer into a texture and redraws it, smoothed,
 * over its place in the window. Show first saves every attribute group and the projection,
 * model-view and texture matrices. It then turns texturing off on every unit and the fragment
 * steps off, and binds a texture with power-of-two sides. It copies the picture with one extra
 * edge column and row, clears to black and draws a single quad. Then it restores everything in
 * reverse order. The texture is made once and reallocated only when its size changes.
 */
#include "renderer/Internal_PictureScaler.h"

#include "renderer/Internal_GLStateRecord.h"
#include "renderer/Renderer_ExtensionEntryPoints.h"
#include "renderer/Renderer_PowerOfTwo.h"

#include <array>

namespace Renderer {

namespace {

// What the frame may have left on that would change the copied pixels on their way.
constexpr std::array<GLenum, 11> kFragmentCapabilities = {
    GL_LIGHTING,    GL_FOG,       GL_BLEND,           GL_ALPHA_TEST,      GL_DEPTH_TEST, GL_STENCIL_TEST,
    GL_SCISSOR_TEST, GL_CULL_FACE, GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE, GL_COLOR_SUM};

std::int32_t TextureSide(std::int32_t pictureSide)
{
    // A side already a power of two is kept; otherwise the next one up is used, e.g. 600 becomes
    // 1024.
    return IsPowerOfTwo(pictureSide) ? pictureSide : NextPowerOfTwo(pictureSide);
}

void PushIdentity(GLenum matrixMode)
{
    glMatrixMode(matrixMode);
    glPushMatrix();
    glLoadIdentity();
}

void PopMatrix(GLenum matrixMode)
{
    glMatrixMode(matrixMode);
    glPopMatrix();
}

// Texturing off on every unit, leaving the first unit active.
void DisableTexturing(std::int32_t units)
{
    const PFNGLACTIVETEXTUREARBPROC select = GetExtensionEntryPoints().glActiveTextureARB;
    // Counts down so the last unit selected is unit 0, which BindTexture and the texture-matrix
    // push then act on. Without glActiveTextureARB each pass disables the one current unit again.
    for (std::int32_t unit = units - 1; unit >= 0; --unit) {
        if (select != nullptr) {
            select(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
        }
        for (const GLenum capability : GLStateRecord::kUnitCapabilities) {
            glDisable(capability);
        }
    }
}

void DisableFragmentSteps()
{
    for (const GLenum capability : kFragmentCapabilities) {
        glDisable(capability);
    }
    // All channels written and polygons filled, so the copied picture reaches every channel of the
    // buffer and covers the whole quad.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace

PictureScaler::~PictureScaler()
{
    // A name of 0 means Show never ran, so there is nothing to delete.
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
    }
}

void PictureScaler::Show(const PAL::Window::PicturePlace& place, std::int32_t textureUnits)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    PushIdentity(GL_PROJECTION);
    PushIdentity(GL_MODELVIEW);
    DisableTexturing(textureUnits);
    // The texture matrix stack belongs to the active unit, so it is pushed only after
    // DisableTexturing has left unit 0 active; the pop below then hits the same stack.
    PushIdentity(GL_TEXTURE);
    DisableFragmentSteps();

    BindTexture(place.pictureWidth, place.pictureHeight);
    // The copy reads the back buffer, where the frame was drawn; the clear after it wipes that
    // same buffer, so the two must stay in this order.
    glReadBuffer(GL_BACK);
    CopyPicture(place.pictureWidth, place.pictureHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawPicture(place);

    PopMatrix(GL_TEXTURE);
    PopMatrix(GL_MODELVIEW);
    PopMatrix(GL_PROJECTION);
    glPopAttrib();
}

void PictureScaler::BindTexture(std::int32_t pictureWidth, std::int32_t pictureHeight)
{
    if (texture_ == 0) {
        glGenTextures(1, &texture_);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const std::int32_t width = TextureSide(pictureWidth);
    const std::int32_t height = TextureSide(pictureHeight);
    // Same texture size as last time: the storage and parameters set below are still in place.
    if (width == textureWidth_ && height == textureHeight_) {
        return;
    }
    textureWidth_ = width;
    textureHeight_ = height;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A null data pointer only allocates the storage; CopyPicture fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
}

void PictureScaler::CopyPicture(std::int32_t width, std::int32_t height) const
{
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    // For an 800-pixel-wide picture in a 1024 texture, texel column 800 receives column 799.
    // Linear filtering at the edge texture coordinate 800/1024 then blends only picture pixels.
    const bool columnBeside = width < textureWidth_;
    const bool rowAbove = height < textureHeight_;
    if (columnBeside) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, width, 0, width - 1, 0, 1, height);
    }
    if (rowAbove) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, height, 0, height - 1, width, 1);
    }
    if (columnBeside && rowAbove) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, width, height, width - 1, height - 1, 1, 1);
    }
}

void PictureScaler::DrawPicture(const PAL::Window::PicturePlace& place) const
{
    // Window y counts down from the top, OpenGL's y counts up: with client height 1080, y 60 and
    // height 960 the viewport starts at 1080 - 60 - 960 = 60.
    glViewport(place.x, place.clientHeight - place.y - place.height, place.width, place.height);
    // Only the picture part of the texture is mapped, e.g. 800 / 1024 = 0.78125.
    const GLfloat right = static_cast<GLfloat>(place.pictureWidth) / static_cast<GLfloat>(textureWidth_);
    const GLfloat top = static_cast<GLfloat>(place.pictureHeight) / static_cast<GLfloat>(textureHeight_);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    // With identity matrices, corners at -1 and 1 make the quad fill the viewport exactly.
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(right, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(right, top);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, top);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

} // namespace Renderer
