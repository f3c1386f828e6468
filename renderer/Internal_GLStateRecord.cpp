/*
 * Each setter asks InForce whether the requested value already matches the record, and issues the
 * OpenGL call only when it does not or when the value is unknown, recording the new value first.
 * The lookup helpers map a call to its slot: per texture unit (the active or client-active one),
 * per texture name, or per matrix mode. A null slot means the state is not tracked, and the call
 * then always goes through. Per-unit state is recorded only after ActiveTexture has set a unit
 * below kTrackedUnits, so that call comes first.
 */
#include "renderer/Internal_GLStateRecord.h"

#include <GL/glext.h>

#include <algorithm>

namespace Renderer {

namespace {

// True when the slot already holds the value; otherwise it takes the value and the
// caller issues the call.
template <class T>
bool InForce(std::optional<T>& slot, const T& value)
{
    // An empty optional means unknown, which never counts as in force.
    if (slot && *slot == value) {
        return true;
    }
    // The slot is updated before the caller issues the call, so a caller that gets false must make
    // the call or the record goes wrong.
    slot = value;
    return false;
}

} // namespace

GLStateRecord::Unit* GLStateRecord::ActiveUnit()
{
    // Null when no unit has been selected or the unit is out of range: after ActiveTexture(9) the
    // record holds 9, but per-unit calls pass straight through.
    return activeUnit_ && *activeUnit_ >= 0 && *activeUnit_ < kTrackedUnits
               ? &units_[static_cast<std::size_t>(*activeUnit_)]
               : nullptr;
}

std::optional<bool>* GLStateRecord::FindCapability(GLenum capability)
{
    // A per-unit capability's index in the unit's enabled array is its position in
    // kUnitCapabilities; GL_TEXTURE_GEN_S maps to index 2.
    const auto unitCapability = std::find(kUnitCapabilities.begin(), kUnitCapabilities.end(), capability);
    if (unitCapability != kUnitCapabilities.end()) {
        Unit* unit = ActiveUnit();
        return unit != nullptr ? &unit->enabled[static_cast<std::size_t>(unitCapability - kUnitCapabilities.begin())]
                               : nullptr;
    }
    // Linear search of the 12 global capabilities; anything else is untracked.
    for (auto& [name, state] : capabilities_) {
        if (name == capability) {
            return &state;
        }
    }
    return nullptr;
}

void GLStateRecord::Enable(GLenum capability, bool on)
{
    std::optional<bool>* slot = FindCapability(capability);
    // With no slot, the enable or disable is always issued.
    if (slot != nullptr && InForce(*slot, on)) {
        return;
    }
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

void GLStateRecord::BlendFunc(GLenum source, GLenum destination)
{
    if (!InForce(blendFunc_, {source, destination})) {
        glBlendFunc(source, destination);
    }
}

void GLStateRecord::AlphaFunc(GLenum compare, GLfloat reference)
{
    // The reference value is compared exactly as a float, together with the function.
    if (!InForce(alphaFunc_, {compare, reference})) {
        glAlphaFunc(compare, reference);
    }
}

void GLStateRecord::DepthMask(bool writes)
{
    if (!InForce(depthMask_, writes)) {
        glDepthMask(writes ? GL_TRUE : GL_FALSE);
    }
}

void GLStateRecord::DepthFunc(GLenum compare)
{
    if (!InForce(depthFunc_, compare)) {
        glDepthFunc(compare);
    }
}

void GLStateRecord::CullFace(GLenum face)
{
    if (!InForce(cullFace_, face)) {
        glCullFace(face);
    }
}

void GLStateRecord::ShadeModel(GLenum mode)
{
    if (!InForce(shadeModel_, mode)) {
        glShadeModel(mode);
    }
}

void GLStateRecord::PolygonMode(GLenum mode)
{
    if (!InForce(polygonMode_, mode)) {
        glPolygonMode(GL_FRONT_AND_BACK, mode);
    }
}

void GLStateRecord::ColorMask(bool red, bool green, bool blue, bool alpha)
{
    if (!InForce(colorMask_, {red, green, blue, alpha})) {
        glColorMask(red, green, blue, alpha);
    }
}

void GLStateRecord::LightModel(bool localViewer, const Math::Color& ambient)
{
    // Local-viewer and ambient have separate slots, so either call may be skipped while the other
    // is issued.
    if (!InForce(localViewer_, localViewer)) {
        glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, localViewer ? 1.0f : 0.0f);
    }
    const std::array<GLfloat, 4> colour{ambient.r, ambient.g, ambient.b, ambient.a};
    if (!InForce(lightModelAmbient_, colour)) {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour.data());
    }
}

void GLStateRecord::ActiveTexture(std::int32_t unit, void (*select)(GLenum))
{
    if (!InForce(activeUnit_, unit)) {
        // The unit is recorded even when it is at or above kTrackedUnits; the enum is
        // GL_TEXTURE0_ARB plus the unit, so unit 3 selects GL_TEXTURE0_ARB + 3.
        select(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
    }
}

void GLStateRecord::ClientActiveTexture(std::int32_t unit, void (*select)(GLenum))
{
    if (!InForce(clientActiveUnit_, unit)) {
        // This is kept apart from activeUnit_ because the client-active unit is selected
        // independently.
        select(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
    }
}

void GLStateRecord::BindTexture(GLenum target, GLuint texture)
{
    Unit* unit = ActiveUnit();
    // Any target other than GL_TEXTURE_1D is recorded in the unit's bound2D slot.
    if (unit != nullptr && InForce(target == GL_TEXTURE_1D ? unit->bound1D : unit->bound2D, texture)) {
        return;
    }
    glBindTexture(target, texture);
}

std::optional<GLint>* GLStateRecord::FindTextureParameter(GLenum target, GLenum name)
{
    Unit* unit = ActiveUnit();
    if (unit == nullptr) {
        return nullptr;
    }
    const std::optional<GLuint>& bound = target == GL_TEXTURE_1D ? unit->bound1D : unit->bound2D;
    // Parameters belong to the bound texture name, so an unknown binding leaves them untracked.
    if (!bound) {
        return nullptr;
    }
    if (*bound >= textures_.size()) {
        // Grows the table when needed: binding name 40 with 10 entries grows it to 41, and the new
        // entries start unknown.
        textures_.resize(*bound + 1);
    }
    TextureParameters& parameters = textures_[*bound];
    switch (name) {
    case GL_TEXTURE_MAG_FILTER:
        return &parameters.magnification;
    case GL_TEXTURE_MIN_FILTER:
        return &parameters.minification;
    case GL_TEXTURE_WRAP_S:
        return &parameters.wrapS;
    case GL_TEXTURE_WRAP_T:
        return &parameters.wrapT;
    default:
        return nullptr;
    }
}

void GLStateRecord::TexParameter(GLenum target, GLenum name, GLint value)
{
    std::optional<GLint>* slot = FindTextureParameter(target, name);
    if (slot != nullptr && InForce(*slot, value)) {
        return;
    }
    glTexParameteri(target, name, value);
}

void GLStateRecord::TexEnvMode(GLint mode)
{
    Unit* unit = ActiveUnit();
    // The environment mode is recorded per active unit.
    if (unit != nullptr && InForce(unit->environment, mode)) {
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
}

void GLStateRecord::Color(const Math::Color& color)
{
    // The colour is compared as four floats; NoteArrayDraw can clear it.
    if (!InForce(color_, {color.r, color.g, color.b, color.a})) {
        glColor4f(color.r, color.g, color.b, color.a);
    }
}

GLStateRecord::ArraySlot* GLStateRecord::FindArray(GLenum array)
{
    switch (array) {
    case GL_VERTEX_ARRAY:
        return &vertices_;
    case GL_NORMAL_ARRAY:
        return &normals_;
    case GL_COLOR_ARRAY:
        return &colors_;
    case GL_SECONDARY_COLOR_ARRAY:
        return &secondaryColors_;
    case GL_TEXTURE_COORD_ARRAY:
        // Texture coordinates belong to the client-active unit, not the active one.
        return clientActiveUnit_ && *clientActiveUnit_ >= 0 && *clientActiveUnit_ < kTrackedUnits
                   ? &units_[static_cast<std::size_t>(*clientActiveUnit_)].texCoords
                   : nullptr;
    default:
        return nullptr;
    }
}

void GLStateRecord::NoteArrayDraw()
{
    // An unknown or enabled colour array leaves OpenGL's current colour undefined, so the next
    // Color call must be issued.
    if (!colors_.known || colors_.pointer != nullptr) {
        color_.reset();
    }
}

std::optional<GLStateRecord::Matrix>* GLStateRecord::CurrentMatrix()
{
    // An unknown mode gives no slot, so LoadMatrix always issues its call.
    if (!matrixMode_) {
        return nullptr;
    }
    switch (*matrixMode_) {
    case GL_MODELVIEW:
        return &modelView_;
    case GL_PROJECTION:
        return &projection_;
    case GL_TEXTURE: {
        Unit* unit = ActiveUnit();
        return unit != nullptr ? &unit->matrix : nullptr;
    }
    default:
        return nullptr;
    }
}

void GLStateRecord::MatrixMode(GLenum mode)
{
    if (!InForce(matrixMode_, mode)) {
        glMatrixMode(mode);
    }
}

void GLStateRecord::LoadMatrix(const Math::Matrix4x4& matrix)
{
    Matrix values;
    // The 16 floats are copied so the comparison is element-wise.
    std::copy(std::begin(matrix.m), std::end(matrix.m), values.begin());
    std::optional<Matrix>* slot = CurrentMatrix();
    if (slot != nullptr && InForce(*slot, values)) {
        return;
    }
    glLoadMatrixf(matrix.m);
}

void GLStateRecord::ForgetTexture(GLuint texture)
{
    // A name past the table has no recorded parameters to clear.
    if (texture < textures_.size()) {
        textures_[texture] = {};
    }
    // The name may have been bound on any unit, so every unit's bindings become unknown.
    for (Unit& unit : units_) {
        unit.bound1D.reset();
        unit.bound2D.reset();
    }
}

void GLStateRecord::ForgetMatrices()
{
    // The mode is reset too, since outside code may have changed it.
    matrixMode_.reset();
    modelView_.reset();
    projection_.reset();
    for (Unit& unit : units_) {
        unit.matrix.reset();
    }
}

} // namespace Renderer
