#pragma once

#include "core/Math_Color.h"
#include "core/Math_Matrix4x4.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Renderer {

// What the OpenGL renderer has told OpenGL, so that a call setting a value that is
// already in force is not issued again: a software driver revalidates its pipeline
// after every state call that reaches it, even one that changes nothing. Every value
// starts unknown (OpenGL's defaults are not assumed), so the first call of each kind
// is always issued. The record stays exact only while every state call of the context
// goes through it; code that sets OpenGL state directly says so with the Forget calls.
//
// Texture units beyond kTrackedUnits and capabilities outside its table are passed
// through unrecorded.
class GLStateRecord {
public:
    static constexpr std::int32_t kTrackedUnits = 8;
    // The capabilities each texture unit has of its own.
    static constexpr std::array<GLenum, 6> kUnitCapabilities = {GL_TEXTURE_1D,    GL_TEXTURE_2D,    GL_TEXTURE_GEN_S,
                                                                GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};

    void Enable(GLenum capability, bool on);
    void BlendFunc(GLenum source, GLenum destination);
    void AlphaFunc(GLenum compare, GLfloat reference);
    void DepthMask(bool writes);
    void DepthFunc(GLenum compare);
    void CullFace(GLenum face);
    void ShadeModel(GLenum mode);
    void PolygonMode(GLenum mode);
    void ColorMask(bool red, bool green, bool blue, bool alpha);
    void LightModel(bool localViewer, const Math::Color& ambient);

    // glActiveTextureARB and glClientActiveTextureARB through the given entry point.
    void ActiveTexture(std::int32_t unit, void (*select)(GLenum));
    void ClientActiveTexture(std::int32_t unit, void (*select)(GLenum));
    // Binds on the active unit.
    void BindTexture(GLenum target, GLuint texture);
    // A parameter of the texture bound to the target on the active unit.
    void TexParameter(GLenum target, GLenum name, GLint value);
    void TexEnvMode(GLint mode);

    void Color(const Math::Color& color);
    // Enables the client array and hands OpenGL its pointer through setPointer, or
    // disables it for null. The texture-coordinate array is the client-active unit's.
    // The component type tells apart two layouts given the same pointer.
    template <class SetPointer>
    void ClientArray(GLenum array, const void* pointer, SetPointer setPointer, GLenum type = GL_FLOAT)
    {
        ArraySlot* slot = FindArray(array);
        if (slot != nullptr && slot->known && slot->pointer == pointer && (pointer == nullptr || slot->type == type)) {
            return;
        }
        if (pointer == nullptr) {
            glDisableClientState(array);
        } else {
            glEnableClientState(array);
            setPointer(pointer);
        }
        if (slot != nullptr) {
            *slot = {true, pointer, type};
        }
    }
    // A draw from the arrays: with a colour array on, OpenGL's current colour is
    // undefined afterwards.
    void NoteArrayDraw();

    void MatrixMode(GLenum mode);
    // Loads the matrix into the current mode's stack (the texture stack of the active unit).
    void LoadMatrix(const Math::Matrix4x4& matrix);

    // The texture name was made or deleted outside the record: its parameters and every
    // unit's bindings are unknown.
    void ForgetTexture(GLuint texture);
    // The current matrix mode and the top of its stack were changed outside the record.
    void ForgetMatrices();

private:
    template <class T>
    using Known = std::optional<T>;
    using Matrix = std::array<GLfloat, 16>;

    struct ArraySlot {
        bool known = false;
        const void* pointer = nullptr;
        GLenum type = GL_FLOAT;
    };
    struct TextureParameters {
        Known<GLint> magnification;
        Known<GLint> minification;
        Known<GLint> wrapS;
        Known<GLint> wrapT;
    };
    struct Unit {
        Known<GLuint> bound1D;
        Known<GLuint> bound2D;
        Known<GLint> environment;
        // GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_GEN_S, _T, _R, _Q.
        std::array<Known<bool>, kUnitCapabilities.size()> enabled;
        ArraySlot texCoords;
        Known<Matrix> matrix;
    };

    Unit* ActiveUnit();
    Known<bool>* FindCapability(GLenum capability);
    ArraySlot* FindArray(GLenum array);
    Known<Matrix>* CurrentMatrix();
    Known<GLint>* FindTextureParameter(GLenum target, GLenum name);

    std::array<std::pair<GLenum, Known<bool>>, 12> capabilities_{{
        {GL_BLEND, {}},
        {GL_ALPHA_TEST, {}},
        {GL_DEPTH_TEST, {}},
        {GL_CULL_FACE, {}},
        {GL_SCISSOR_TEST, {}},
        {GL_STENCIL_TEST, {}},
        {GL_FOG, {}},
        {GL_LIGHTING, {}},
        {GL_NORMALIZE, {}},
        {GL_DITHER, {}},
        {GL_POLYGON_OFFSET_FILL, {}},
        {GL_LINE_STIPPLE, {}},
    }};
    Known<std::pair<GLenum, GLenum>> blendFunc_;
    Known<std::pair<GLenum, GLfloat>> alphaFunc_;
    Known<bool> depthMask_;
    Known<GLenum> depthFunc_;
    Known<GLenum> cullFace_;
    Known<GLenum> shadeModel_;
    Known<GLenum> polygonMode_;
    Known<std::array<bool, 4>> colorMask_;
    Known<bool> localViewer_;
    Known<std::array<GLfloat, 4>> lightModelAmbient_;
    Known<std::int32_t> activeUnit_;
    Known<std::int32_t> clientActiveUnit_;
    std::array<Unit, kTrackedUnits> units_;
    // Indexed by texture name; grows when a new name is first given parameters.
    std::vector<TextureParameters> textures_;
    Known<std::array<GLfloat, 4>> color_;
    ArraySlot vertices_;
    ArraySlot normals_;
    ArraySlot colors_;
    ArraySlot secondaryColors_;
    Known<GLenum> matrixMode_;
    Known<Matrix> modelView_;
    Known<Matrix> projection_;
};

} // namespace Renderer
