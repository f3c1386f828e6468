/*
 * Implements the GUI's drawing state and the filling of screen objects. Callers Reset the state,
 * set colour, clip, depth and the like, then fill their own contexts with DrawImage or BuildString
 * and queue them with Draw or DrawString. Both fills cut each quad to the current clip and take
 * the colour from color_ with opacity_ as alpha. Save and Load stream the state in one fixed
 * order. The file also holds the process-wide current-graphics pointer and the display rectangle
 * that Reset clips to.
 */
#include "gui/Gui_Graphics.h"

#include "core/Core_File.h"
#include "engine/Engine_FontCache.h"
#include "engine/Internal_RenderQueue.h"
#include "gui/Gui_ImageRenderContext.h"
#include "gui/Gui_Paths.h"
#include "renderer/Renderer_DisplaySettings.h"
#include "renderer/Renderer_IRenderer.h"

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

// Not owned here; stays null until SetGraphics stores a pointer.
Graphics* currentGraphics = nullptr;

} // namespace

NRectangle GetDisplayRectangle()
{
    const Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    // With no renderer the rectangle is default-constructed, so nothing reads a display size.
    if (!renderer) {
        return {};
    }
    const Renderer::DisplaySettings settings = renderer->GetDisplaySettings();
    return {0.0f, 0.0f, static_cast<float>(settings.width), static_cast<float>(settings.height)};
}

namespace {

// Which texture coordinate of the clipped rectangle each corner of the quad takes:
// a horizontal flip swaps left and right, a vertical one bottom and top.
const std::int32_t* CornerOrder(bool flipHorizontal, bool flipVertical)
{
    // Indexed [horizontal][vertical]. For example, a horizontal flip alone gives {1, 0, 3, 2}: the
    // left-bottom corner takes the right-bottom texture coordinate, and so on.
    static constexpr std::int32_t kOrders[2][2][4] = {{{0, 1, 2, 3}, {3, 2, 1, 0}}, {{1, 0, 3, 2}, {2, 3, 0, 1}}};
    return kOrders[flipHorizontal ? 1 : 0][flipVertical ? 1 : 0];
}

// Corners 0 to 3 of a rectangle: left-bottom, right-bottom, right-top, left-top.
Math::Vector3D Corner(const NRectangle& rect, std::int32_t corner)
{
    // Corner 2, for example, is both right and top, which gives (right, top).
    const bool right = corner == 1 || corner == 2;
    const bool top = corner >= 2;
    return {right ? rect.GetRight() : rect.GetLeft(), top ? rect.GetTop() : rect.GetBottom(), 0.0f};
}

void WriteUint16(Core::File& file, std::uint16_t value)
{
    // Low byte first: 0x1234 is written as 0x34, then 0x12.
    file << static_cast<unsigned char>(value & 0xFF) << static_cast<unsigned char>(value >> 8);
}

void ReadUint16(Core::File& file, std::uint16_t& value)
{
    // low and high start as the current value's bytes, so a read that writes neither leaves the
    // stored pattern as it was.
    unsigned char low = static_cast<unsigned char>(value & 0xFF);
    unsigned char high = static_cast<unsigned char>(value >> 8);
    file >> low >> high;
    // Reassembles the value: low 0x34 and high 0x12 give 0x1234.
    value = static_cast<std::uint16_t>(low | (high << 8));
}

void QueueVisible(const Core::SmartPointer<Engine::ScreenObject>& object)
{
    Engine::RenderQueue* queue = Engine::RenderQueue::Get();
    // Contexts that DrawImage or BuildString marked invisible are skipped here, as are a missing
    // queue and a null object.
    if (queue != nullptr && object && object->IsVisible()) {
        queue->AddScreenObject(object);
    }
}

} // namespace

Graphics* GetGraphics() { return currentGraphics; }
void SetGraphics(Graphics* graphics) { currentGraphics = graphics; }

Graphics::Graphics()
    : nearestEffect_(new (__FILE__, __LINE__) ImageEffect(ImageEffect::kNearest)),
      linearEffect_(new (__FILE__, __LINE__) ImageEffect(ImageEffect::kLinear)),
      clip_(GetDisplayRectangle())
{
}

void Graphics::Reset()
{
    // The display size is read again on each Reset, so a resolution change applies from the next
    // drawing sequence.
    clip_ = GetDisplayRectangle();
    depth_ = 0.0f;
    flipHorizontal_ = false;
    flipVertical_ = false;
    opacity_ = 1.0f;
    color_ = Math::kWhite;
    stippleFactor_ = 1;
    stipplePattern_ = 0xAAAA;
    stippleEnabled_ = false;
    smooth_ = false;
}

void Graphics::DrawImage(Engine::TextRenderContext& context, const TRectangle& rect,
                         const Core::SmartPointer<Renderer::ITexture>& texture)
{
    TRectangle clipped;
    // A quad clipped away entirely only hides the context; its corners, texture and colour keep
    // their last fill.
    if (!ClipTextured(clipped, rect, clip_)) {
        context.visible = false;
        return;
    }
    const Core::SmartPointer<ImageEffect>& effect = smooth_ ? linearEffect_ : nearestEffect_;
    context.visible = true;
    context.effect = effect;
    // The context imposes its filter on the shared effect when drawn; it must match
    // the effect chosen here or a smoothed image would be drawn nearest.
    if (auto* imageContext = dynamic_cast<ImageRenderContext*>(&context)) {
        imageContext->filter = effect->GetFilterMode();
    }
    context.texture = texture;
    // The alpha comes only from opacity_, whatever alpha color_ holds.
    context.color = Math::Color(color_.r, color_.g, color_.b, opacity_);
    context.depth = depth_;
    // Each corner keeps its screen position, while the flip picks which clipped texture coordinate
    // it shows.
    const std::int32_t* order = CornerOrder(flipHorizontal_, flipVertical_);
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        context.corners[corner] = Corner(clipped, corner);
        context.texCoords[corner] = clipped.GetTexCoord(order[corner]);
    }
}

void Graphics::BuildString(Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                           const Engine::BitmapFont& font)
{
    // The buffers are cleared before the clip test, so a text that is clipped away leaves the
    // context empty as well as invisible.
    context.vertices.clear();
    context.texCoords.clear();
    context.indices.clear();
    float width = 0.0f;
    float height = 0.0f;
    font.MeasureString(text, width, height);
    NRectangle covered;
    // The whole measured text box is tested against the clip first, and each glyph is clipped
    // again later in AppendGlyph.
    if (!Intersect(covered, NRectangle(x, y, width, height), clip_)) {
        context.visible = false;
        return;
    }
    context.visible = true;
    // The reserve is capped at kMaxGlyphs. For example, "hello" reserves 20 vertices, 20 texture
    // coordinates and 30 indices.
    const std::size_t reserved = std::min<std::size_t>(text.Size(), kMaxGlyphs);
    context.vertices.reserve(4 * reserved);
    context.texCoords.reserve(4 * reserved);
    context.indices.reserve(6 * reserved);

    // Tabs and spaces only move the pen by the advance of the font's space glyph; they emit no
    // quad.
    const float spaceAdvance = static_cast<float>(font.GetGlyph(' ').advance);
    Math::Vector2D pen(x, y);
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (code == '\t') {
            pen.x += 4.0f * spaceAdvance;
        } else if (code == ' ') {
            pen.x += spaceAdvance;
        } else if (code == '\n') {
            // The pen moves down by one line height because y grows upward, and x returns to the
            // line's start.
            pen.y -= font.GetLineHeight();
            pen.x = x;
        } else if (code != '\r') {
            const Engine::FontGlyph glyph = font.GetGlyph(code);
            // A glyph that starts a line at the window's very left keeps its exact
            // bearing and no spacing; anywhere else the bearing is rounded up.
            float bearing = glyph.offsetX;
            if (pen.x != 0.0f) {
                bearing = std::ceil(glyph.offsetX);
                pen.x += static_cast<float>(glyph.spacing);
            }
            // Away from x = 0, spacing is added before the glyph and taken off after it. For
            // example, with pen 10, spacing 1 and advance 8, the glyph sits at 11 and the pen ends
            // at 18.
            const float glyphX = pen.x;
            pen.x = glyphX + static_cast<float>(glyph.advance);
            if (pen.x != 0.0f) {
                pen.x -= static_cast<float>(glyph.spacing);
            }
            const Engine::BitmapFont::InkBox ink = font.GetInkBox(code);
            // Glyphs without ink and glyphs past kMaxGlyphs quads still move the pen but add no
            // quad. indices/6 counts the quads.
            if (ink.IsEmpty() || context.indices.size() / 6 >= kMaxGlyphs) {
                continue;
            }
            // The quad covers the glyph's ink box: the rest of its cell is transparent.
            TRectangle quad(glyphX - bearing + static_cast<float>(ink.left), pen.y + static_cast<float>(ink.bottom),
                            static_cast<float>(ink.right - ink.left), static_cast<float>(ink.top - ink.bottom));
            const Engine::BitmapFont::GlyphUVs uvs = font.GetInkUVs(code);
            for (std::int32_t corner = 0; corner < 4; ++corner) {
                quad.SetTexCoord(corner, uvs[corner]);
            }
            // The font texture is set only once some glyph survives clipping; until then the
            // context keeps its earlier texture.
            if (AppendGlyph(context, quad)) {
                context.texture = font.GetTexture();
            }
        }
    }
}

bool Graphics::AppendGlyph(Engine::StringRenderContext& context, const TRectangle& quad)
{
    TRectangle clipped;
    if (!ClipTextured(clipped, quad, clip_)) {
        return false;
    }
    context.effect = nearestEffect_;
    context.color = Math::Color(color_.r, color_.g, color_.b, opacity_);
    context.depth = depth_;
    // The base index is the vertex count before this quad. For the third glyph it is 8, which
    // gives indices 8, 9, 10, 8, 10, 11.
    const auto first = static_cast<std::uint16_t>(context.vertices.size());
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        context.vertices.push_back(Corner(clipped, corner));
        context.texCoords.push_back(clipped.GetTexCoord(corner));
    }
    // Two triangles share the diagonal from corner 0 to corner 2.
    for (const std::uint16_t offset : {0, 1, 2, 0, 2, 3}) {
        context.indices.push_back(static_cast<std::uint16_t>(first + offset));
    }
    return true;
}

void Graphics::Draw(const Core::SmartPointer<Engine::TextRenderContext>& context)
{
    QueueVisible(context);
}

void Graphics::DrawString(const Core::SmartPointer<Engine::StringRenderContext>& context)
{
    QueueVisible(context);
}

void Graphics::Save(Core::File& file) const
{
    // This order must stay the same as in Load, field for field.
    file << color_ << clip_ << depth_ << opacity_ << stippleFactor_;
    WriteUint16(file, stipplePattern_);
    file << stippleEnabled_ << flipHorizontal_ << flipVertical_ << smooth_;
    // Only the file name of the font path is written, and an empty string when there is no font.
    file << (font_ ? Core::GetFileName(font_->GetPath()) : Core::String());
}

void Graphics::Load(Core::File& file)
{
    file >> color_ >> clip_ >> depth_ >> opacity_ >> stippleFactor_;
    ReadUint16(file, stipplePattern_);
    file >> stippleEnabled_ >> flipHorizontal_ >> flipVertical_ >> smooth_;
    Core::String fontName;
    file >> fontName;
    // The name is turned back into a path with GetFontPath, and the font is taken from the cache
    // instead of the stream.
    font_ = Engine::GetFontCache()->GetFont(GetFontPath(fontName));
}

} // namespace GUI
