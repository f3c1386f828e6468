#include "engine/Engine_Text.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_BoundingBox.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_ViewCulling.h"
#include "engine/Internal_RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

QEL_REGISTER_CLASS(Text, "Engine::Text")

namespace {

constexpr std::int32_t kVerticesPerGlyph = 6;
constexpr std::int32_t kTabWidthInSpaces = 4;
// Two triangles over the corners lower-left, lower-right, upper-right, upper-left.
constexpr std::int32_t kQuadCorners[kVerticesPerGlyph] = {0, 1, 2, 2, 3, 0};

Core::SmartPointer<Renderer::Effect> MakeEffect(bool nearestFilter)
{
    return nearestFilter ? Renderer::CreateTexturedNearestEffect() : Renderer::CreateTexturedEffect();
}

// Texts of one font share the font's effect, which holds its atlas, so that consecutive
// texts draw as one run; a text without font, or nearest-filtered (it draws nothing),
// has an effect of its own.
Core::SmartPointer<Renderer::Effect> EffectFor(const Core::SmartPointer<BitmapFont>& font, bool nearestFilter)
{
    return font && !nearestFilter ? font->GetTextEffect() : MakeEffect(nearestFilter);
}

SubMesh WholeText(const Core::String& text)
{
    return SubMesh{0, static_cast<std::int32_t>(text.size()) * kVerticesPerGlyph - 1, -1, true};
}

} // namespace

// The rectangle spanned by the glyph quads laid out so far.
struct Text::Bounds {
    float left = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::lowest();
    bool empty = true;
};

Text::Text(const Core::String& text, bool nearestFilter)
    : text_(text), mesh_(new (__FILE__, __LINE__) Mesh()), nearestFilter_(nearestFilter), effect_(MakeEffect(nearestFilter))
{
    mesh_->AddSubMesh(WholeText(text_));
    mesh_->AddEffect(effect_);
}

Text::Text(const Text& source)
    : Node(source),
      text_(source.text_),
      mesh_(static_cast<Mesh*>(source.mesh_->Clone())),
      font_(source.font_),
      color_(source.color_),
      alpha_(source.alpha_),
      reservedVector_(source.reservedVector_),
      nearestFilter_(source.nearestFilter_),
      reserved0_(source.reserved0_),
      reserved1_(source.reserved1_),
      effect_(EffectFor(source.font_, source.nearestFilter_)),
      reserved2_(source.reserved2_),
      reserved3_(source.reserved3_)
{
}

Core::Object* Text::Clone() const
{
    return new (__FILE__, __LINE__) Text(*this);
}

void Text::Update(float dt)
{
    RunUpdateCallback(dt);
}

void Text::ResetMesh()
{
    mesh_->Clear();
    mesh_->AddSubMesh(WholeText(text_));
}

void Text::AddEmptyGlyph()
{
    for (std::int32_t vertex = 0; vertex < kVerticesPerGlyph; ++vertex) {
        mesh_->AddVertex(Math::Vector3D());
        mesh_->AddTexCoord(Math::Vector2D());
    }
}

// The quad covers the glyph's ink box inside its cell, which starts at (left, bottom):
// the rest of the cell is transparent and drew nothing but cost its pixels. A glyph
// without ink is an empty glyph.
void Text::AddGlyphQuad(float left, float bottom, std::int32_t code, Bounds& bounds)
{
    const BitmapFont::InkBox ink = font_->GetInkBox(code);
    if (ink.IsEmpty()) {
        AddEmptyGlyph();
        return;
    }
    const float x0 = left + static_cast<float>(ink.left);
    const float x1 = left + static_cast<float>(ink.right);
    const float y0 = bottom + static_cast<float>(ink.bottom);
    const float y1 = bottom + static_cast<float>(ink.top);
    const Math::Vector3D corners[4] = {{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}};
    const BitmapFont::GlyphUVs uvs = font_->GetInkUVs(code);
    for (const std::int32_t corner : kQuadCorners) {
        mesh_->AddVertex(corners[corner]);
        mesh_->AddTexCoord(uvs[static_cast<std::size_t>(corner)]);
    }
    bounds.left = std::min(bounds.left, x0);
    bounds.bottom = std::min(bounds.bottom, y0);
    bounds.right = std::max(bounds.right, x1);
    bounds.top = std::max(bounds.top, y1);
    bounds.empty = false;
}

// The pen starts at (0, 0). A glyph that is not first on its line moves the pen by its
// spacing correction first and takes it back from its advance; its quad starts its
// (rounded up) drawing offset left of the pen.
void Text::LayOut(Bounds& bounds)
{
    const float spaceAdvance = static_cast<float>(font_->GetGlyph(' ').advance);
    const float lineHeight = std::trunc(font_->GetLineHeight());
    float x = 0.0f;
    float y = 0.0f;
    for (const char character : text_) {
        switch (character) {
        case '\n':
            y -= lineHeight;
            x = 0.0f;
            AddEmptyGlyph();
            continue;
        case ' ':
            x += spaceAdvance;
            AddEmptyGlyph();
            continue;
        case '\t':
            x += kTabWidthInSpaces * spaceAdvance;
            AddEmptyGlyph();
            continue;
        case '\r':
            AddEmptyGlyph();
            continue;
        default:
            break;
        }
        const auto code = static_cast<std::int32_t>(static_cast<signed char>(character));
        const FontGlyph glyph = font_->GetGlyph(code);
        float offset = glyph.offsetX;
        if (x != 0.0f) {
            offset = std::ceil(offset);
            x += static_cast<float>(glyph.spacing);
        }
        const float origin = x;
        x = origin + static_cast<float>(glyph.advance);
        if (x != 0.0f) {
            x -= static_cast<float>(glyph.spacing);
        }
        AddGlyphQuad(origin - offset, y, code, bounds);
    }
}

void Text::Draw()
{
    RenderQueue* queue = RenderQueue::Get();
    if (!GetVisible() || text_.empty() || nearestFilter_ || !font_ || queue == nullptr) {
        return;
    }
    ResetMesh();
    Bounds bounds;
    LayOut(bounds);
    // Only empty glyphs (whitespace, line breaks, glyphs without ink): nothing to show.
    if (bounds.empty) {
        return;
    }
    const Math::Matrix4x4 world = GetParentWorldTransform();
    if (!IsHUD()) {
        const Math::BoundingBox box =
            Math::BoundingBox::FromMinMax({bounds.left, bounds.bottom, -1.0f}, {bounds.right, bounds.top, 0.0f});
        Math::BoundingBox worldBox = box;
        for (std::size_t corner = 0; corner < 8; ++corner) {
            worldBox.corners[corner] = Math::TransformPoint(world, box.corners[corner]);
        }
        if (IsOutsideCurrentView(worldBox)) {
            return;
        }
    }
    RenderItem item;
    item.effect = effect_;
    item.mesh = mesh_;
    item.subMesh = 0;
    item.primitiveType = 4;
    item.color = Math::Color(color_.r, color_.g, color_.b, alpha_);
    item.worldTransform = world;
    item.screenSpace = IsHUD();
    queue->Add(item);
}

void Text::Save(Core::File& file)
{
    Node::Save(file);
    file << text_ << (font_ ? font_->GetPath() : Core::String());
    file << color_.r << color_.g << color_.b << color_.a << alpha_ << reservedVector_.x << reservedVector_.y;
    file << nearestFilter_ << reserved0_ << reserved1_ << reserved2_ << reserved3_;
}

void Text::Load(Core::File& file)
{
    Node::Load(file);
    Core::String fontPath;
    file >> text_ >> fontPath;
    file >> color_.r >> color_.g >> color_.b >> color_.a >> alpha_ >> reservedVector_.x >> reservedVector_.y;
    file >> nearestFilter_ >> reserved0_ >> reserved1_ >> reserved2_ >> reserved3_;
    font_ = fontPath.empty() ? nullptr : new (__FILE__, __LINE__) BitmapFont(fontPath);
    effect_ = EffectFor(font_, nearestFilter_);
}

void Text::SetFont(const Core::SmartPointer<BitmapFont>& font)
{
    font_ = font;
    effect_ = EffectFor(font_, nearestFilter_);
}

} // namespace Engine
