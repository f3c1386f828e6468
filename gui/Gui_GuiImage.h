#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "core/Math_Vector2D.h"
#include "gui/Gui_ImageRenderContext.h"
#include "gui/Gui_SkinTable.h"
#include "gui/Gui_TRectangle.h"
#include "renderer/Renderer_ITexture.h"

#include <array>
#include <cstdint>
#include <vector>

namespace GUI {

// A skin: a picture cut into nine parts (corners, edges, centre) so that it stretches
// to any size while its border keeps its pixel size. Each state is one record of the
// skin's ".gui" table; the picture is the ".png" of the same name. The image keeps one
// context per part and refills them only when something changed (it is dirty).
//
// An image whose table holds no record draws nothing and ignores the setters that
// lay the parts out. A missing picture gives the texture cache's stand-in.
class GuiImage : public Core::Object {
public:
    static constexpr std::size_t kPartCount = 9;
    // Part order: top-left, top-middle, top-right, middle-left, centre, middle-right,
    // bottom-left, bottom-middle, bottom-right.
    enum Part : std::size_t { TopLeft, TopMiddle, TopRight, MiddleLeft, Centre, MiddleRight, BottomLeft,
                              BottomMiddle, BottomRight };

    // Reads name + ".gui" and name + ".png". An empty name builds the shell that Load fills.
    GuiImage(const Core::String& name = Core::String(), const Math::Vector2D& size = {32.0f, 32.0f});
    // Reskins: the skin of the name in the source's size, visibility, opacity, depth,
    // colour and state (state 0 when the new table has no such record), at (0, 0).
    GuiImage(const Core::String& name, const GuiImage& source);

    // Each setter ignores a value equal to the current one. SetState also ignores an
    // index outside the table.
    void SetState(std::uint32_t index);
    void SetWidth(float width);
    void SetHeight(float height);
    void SetPosition(const Math::Vector2D& position);
    void SetDepth(float depth);
    void SetOpacity(float opacity);
    void SetColor(const Math::Color& color);
    // Does not make the image dirty: a hidden image keeps its fill.
    void SetVisible(bool visible) { visible_ = visible; }

    std::uint32_t GetState() const { return state_; }
    const Math::Vector2D& GetPosition() const { return position_; }
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    std::size_t GetRecordCount() const { return records_.size(); }
    float GetOpacity() const { return opacity_; }
    bool IsVisible() const { return visible_; }
    bool IsDirty() const { return dirty_; }
    const TRectangle& GetPart(std::size_t part) const { return parts_.at(part); }
    const Core::String& GetName() const { return name_; }

    // Refills the contexts when dirty or when the clip changed, then queues the parts
    // that are at least a pixel in size. Nothing while hidden or without a record.
    void Draw(const NRectangle& clip);
    // Sizes and texture coordinates of the parts from the current record; neither
    // marks the image dirty.
    void Layout();
    // Positions of the parts.
    void PlaceParts();

    void Save(Core::File& file) override;
    // Restores the parts as saved, without laying them out again; a state outside the
    // loaded table becomes 0.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "GUI::GuiImage"; }
    std::uint32_t GetSize() const override { return sizeof(GuiImage); }

private:
    bool HasRecord() const { return state_ < records_.size(); }
    // Stores a new width or height unless equal or without a record, and lays out again.
    void Resize(float& extent, float value);
    void Relayout();
    // Reads the table and the picture of the name.
    void LoadSkin(const Core::String& name);
    void TakePicture();
    void CreateContexts();
    void Fill(const NRectangle& clip);

    Core::String name_;
    std::array<TRectangle, kPartCount> parts_{};
    float leftBorder_ = 0.0f;
    float rightBorder_ = 0.0f;
    float topBorder_ = 0.0f;
    float bottomBorder_ = 0.0f;
    Core::SmartPointer<Renderer::ITexture> texture_;
    float textureWidth_ = 0.0f;
    float textureHeight_ = 0.0f;
    bool visible_ = true;
    Math::Color color_;
    float opacity_ = 1.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float depth_ = 0.0f;
    Math::Vector2D position_;
    std::uint32_t state_ = 0;
    std::vector<SkinRecord> records_;
    std::array<Core::SmartPointer<ImageRenderContext>, kPartCount> contexts_{};
    bool dirty_ = true;
    NRectangle clip_;
};

} // namespace GUI
