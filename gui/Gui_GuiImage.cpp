/*
 * Draws a skinned image as a nine-part grid. The skin's records come from "<name>.gui" and its
 * texture from "<name>.png". The state picks one record; Layout sizes each part and maps it to
 * texture coordinates, and PlaceParts puts the parts on the screen. Changes only set the dirty
 * flag, and Fill refills the nine contexts through the shared Graphics when that flag is set. Draw
 * then queues the valid parts.
 */
#include "gui/Gui_GuiImage.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_Graphics.h"
#include "renderer/Renderer_TextureManager.h"

namespace GUI {

QEL_REGISTER_CLASS(GuiImage, "GUI::GuiImage")

namespace {

float Clamp(float value, float limit)
{
    // Bounds a value to 0 to limit: Clamp(12, 10) is 10 and Clamp(-3, 10) is 0.
    return value > limit ? limit : (value < 0.0f ? 0.0f : value);
}

// Texels to texture coordinates; a missing picture (size 0) gives 0.
float Normalised(float texels, float size)
{
    return size > 0.0f ? texels / size : 0.0f;
}

} // namespace

GuiImage::GuiImage(const Core::String& name, const Math::Vector2D& size)
{
    // An empty name builds no skin and no contexts, and Draw then returns at once because
    // contexts_[0] is null.
    if (name.empty()) {
        return;
    }
    LoadSkin(name);
    width_ = size.x;
    height_ = size.y;
    color_ = Math::kWhite;
    Layout();
    CreateContexts();
    PlaceParts();
}

GuiImage::GuiImage(const Core::String& name, const GuiImage& source)
{
    if (name.empty()) {
        return;
    }
    LoadSkin(name);
    visible_ = source.visible_;
    opacity_ = source.opacity_;
    width_ = source.width_;
    height_ = source.height_;
    depth_ = source.depth_;
    color_ = source.color_;
    // The source's state is kept only when it indexes one of this skin's records; otherwise state
    // 0 is used.
    state_ = source.state_ < records_.size() ? source.state_ : 0;
    Layout();
    CreateContexts();
    PlaceParts();
}

void GuiImage::LoadSkin(const Core::String& name)
{
    name_ = name;
    records_ = LoadSkinTable(name_ + ".gui");
    TakePicture();
    // A missing texture gives a size of 0, which makes every texture coordinate 0 in Layout.
    textureWidth_ = texture_ ? static_cast<float>(texture_->GetWidth()) : 0.0f;
    textureHeight_ = texture_ ? static_cast<float>(texture_->GetHeight()) : 0.0f;
}

void GuiImage::TakePicture()
{
    Renderer::TextureManager* textures = Renderer::GetTextureManager();
    // Without a texture manager the texture stays null.
    texture_ = textures != nullptr ? textures->GetTexture(name_ + ".png", false) : nullptr;
}

void GuiImage::CreateContexts()
{
    // Fresh contexts replace any earlier ones. The dirty flag makes the next Fill write into them.
    for (Core::SmartPointer<ImageRenderContext>& context : contexts_) {
        context = new (__FILE__, __LINE__) ImageRenderContext();
    }
    dirty_ = true;
}

void GuiImage::SetState(std::uint32_t index)
{
    // An index outside the records, or the current index, changes nothing.
    if (index >= records_.size() || index == state_) {
        return;
    }
    state_ = index;
    Relayout();
}

void GuiImage::SetWidth(float width) { Resize(width_, width); }
void GuiImage::SetHeight(float height) { Resize(height_, height); }

void GuiImage::Resize(float& extent, float value)
{
    // Without a record the new size is not even stored.
    if (value == extent || !HasRecord()) {
        return;
    }
    extent = value;
    Relayout();
}

void GuiImage::Relayout()
{
    Layout();
    PlaceParts();
    dirty_ = true;
}

void GuiImage::SetPosition(const Math::Vector2D& position)
{
    if (position == position_) {
        return;
    }
    position_ = position;
    PlaceParts();
    dirty_ = true;
}

void GuiImage::SetDepth(float depth)
{
    // The flag is set only by a real change, and an image that is already dirty stays dirty.
    dirty_ = dirty_ || depth != depth_;
    depth_ = depth;
}

void GuiImage::SetOpacity(float opacity)
{
    dirty_ = dirty_ || opacity != opacity_;
    opacity_ = opacity;
}

void GuiImage::SetColor(const Math::Color& color)
{
    dirty_ = dirty_ || !(color == color_);
    color_ = color;
}

// The cell is cut at u 0, Left, RightStart, Width and v 0, Bottom, TopStart, Height;
// the border columns and rows keep their texel size on the screen (never more than the
// whole image) and the middle ones take what is left.
void GuiImage::Layout()
{
    if (!HasRecord()) {
        return;
    }
    const SkinRecord& r = records_[state_];
    leftBorder_ = r.left;
    // Borders are measured in texels from the record: width 32 with rightStart 24 gives a right
    // border of 8.
    rightBorder_ = r.width - r.rightStart;
    topBorder_ = r.height - r.topStart;
    bottomBorder_ = r.bottom;
    // For width_ 100 with borders 8 and 8, the columns are 8, 84 and 8. For width_ 10 they are 8,
    // 0 and 8, because the middle column clamps from -6.
    const float columnWidths[3] = {Clamp(leftBorder_, width_), Clamp(width_ - leftBorder_ - rightBorder_, width_),
                                   Clamp(rightBorder_, width_)};
    const float rowHeights[3] = {Clamp(topBorder_, height_), Clamp(height_ - topBorder_ - bottomBorder_, height_),
                                 Clamp(bottomBorder_, height_)};
    const float columnU[4] = {0.0f, r.left, r.rightStart, r.width};
    // Rows run top, middle, bottom: each row's v span from its bottom to its top.
    const float rowV[3][2] = {{r.topStart, r.height}, {r.bottom, r.topStart}, {0.0f, r.bottom}};
    for (std::size_t part = 0; part < kPartCount; ++part) {
        // Part 0 is the top-left and part 4 the centre; rows run top to bottom and columns left to
        // right.
        const std::size_t row = part / 3;
        const std::size_t column = part % 3;
        TRectangle& rect = parts_[part];
        rect.SetWidth(columnWidths[column]);
        rect.SetHeight(rowHeights[row]);
        // r.x and r.y offset the cell in the texture. With r.x 64, left 8 and a 256-wide texture,
        // the left column spans u 0.25 to 0.28125.
        const float u0 = Normalised(r.x + columnU[column], textureWidth_);
        const float u1 = Normalised(r.x + columnU[column + 1], textureWidth_);
        const float v0 = Normalised(r.y + rowV[row][0], textureHeight_);
        const float v1 = Normalised(r.y + rowV[row][1], textureHeight_);
        // Texture corners follow the same left-bottom, right-bottom, right-top, left-top order
        // that Graphics uses for quads.
        rect.SetTexCoord(0, {u0, v0});
        rect.SetTexCoord(1, {u1, v0});
        rect.SetTexCoord(2, {u1, v1});
        rect.SetTexCoord(3, {u0, v1});
    }
}

// The borders are used unclamped: when they add up to more than the size, the
// middle parts are 0 wide and the border parts overlap.
void GuiImage::PlaceParts()
{
    const float columnX[3] = {position_.x, position_.x + leftBorder_, position_.x + width_ - rightBorder_};
    // At position (0, 0) with height 40, top 8 and bottom 8, the rows start at y 32, 8 and 0.
    const float rowY[3] = {(position_.y + height_) - topBorder_, position_.y + bottomBorder_, position_.y};
    for (std::size_t part = 0; part < kPartCount; ++part) {
        parts_[part].SetPosition({columnX[part % 3], rowY[part / 3]});
    }
}

void GuiImage::Fill(const NRectangle& clip)
{
    if (!(clip == clip_)) {
        clip_ = clip;
        dirty_ = true;
    }
    Graphics* graphics = GetGraphics();
    // With no Graphics the image stays dirty and refills once one exists.
    if (!dirty_ || graphics == nullptr) {
        return;
    }
    // Reset first, so no state left by an earlier element reaches these parts.
    graphics->Reset();
    graphics->SetClipRectangle(clip);
    graphics->SetDepth(depth_);
    graphics->SetOpacity(opacity_);
    graphics->SetColor(color_);
    for (std::size_t part = 0; part < kPartCount; ++part) {
        graphics->DrawImage(*contexts_[part], parts_[part], texture_);
    }
    dirty_ = false;
}

void GuiImage::Draw(const NRectangle& clip)
{
    if (!visible_ || !HasRecord() || !contexts_[0]) {
        return;
    }
    Fill(clip);
    Graphics* graphics = GetGraphics();
    for (std::size_t part = 0; graphics != nullptr && part < kPartCount; ++part) {
        // Only parts that report themselves valid are queued, even though all nine are filled.
        if (parts_[part].IsValid()) {
            graphics->Draw(contexts_[part]);
        }
    }
}

void GuiImage::Save(Core::File& file)
{
    file << name_;
    for (const TRectangle& part : parts_) {
        file << part;
    }
    file << leftBorder_ << rightBorder_ << topBorder_ << bottomBorder_ << textureWidth_ << textureHeight_;
    file << visible_ << color_ << opacity_ << width_ << height_ << depth_ << position_.x << position_.y << state_;
    // The record count is written as a 32-bit value ahead of the records, which Load reads back
    // with ReadCount.
    file << static_cast<std::int32_t>(records_.size());
    for (const SkinRecord& record : records_) {
        file << record;
    }
    file << clip_;
}

void GuiImage::Load(Core::File& file)
{
    file >> name_;
    for (TRectangle& part : parts_) {
        file >> part;
    }
    file >> leftBorder_ >> rightBorder_ >> topBorder_ >> bottomBorder_ >> textureWidth_ >> textureHeight_;
    file >> visible_ >> color_ >> opacity_ >> width_ >> height_ >> depth_ >> position_.x >> position_.y >> state_;
    std::int32_t count = 0;
    file.ReadCount(count, SkinRecord::kBytes);
    records_.resize(static_cast<std::size_t>(count));
    for (SkinRecord& record : records_) {
        file >> record;
    }
    file >> clip_;
    // When HasRecord fails after loading, the state goes back to 0.
    if (!HasRecord()) {
        state_ = 0;
    }
    // Parts and borders come from the stream and are not laid out again. The texture is looked up
    // again by name, and new contexts start dirty so the first Draw refills them.
    TakePicture();
    CreateContexts();
}

} // namespace GUI
