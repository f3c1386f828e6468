/*
 * Implements sprite playback, drawing and saving. The setters, Play, Pause and Animate change the
 * current animation, frame, timer and flags, and they keep the indices inside the lists. Current()
 * returns null for an index past the list, so every reader falls back to an empty result. Each
 * frame, Update runs the callback and then Animate. Draw builds the cell transform and the texture
 * matrix and queues a unit quad. RecomputeWorldBoundingBox uses the same transform, so culling
 * matches what is drawn. Save and Load handle the fields in one fixed order.
 */
#include "engine/Engine_Sprite.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_BoundingBox.h"
#include "engine/Engine_RenderItem.h"
#include "engine/Engine_ViewCulling.h"
#include "engine/Internal_RenderQueue.h"

namespace Engine {

// Lets a loader create sprites by this name through the default constructor.
QEL_REGISTER_CLASS(Sprite, "Engine::Sprite")

namespace {

// Cells are chosen by the low 8 bits of column and row.
constexpr std::int32_t kCellIndexMask = 0xFF;

} // namespace

Sprite::Sprite() : color_(0.0f, 0.0f, 0.0f, 1.0f)
{
    // A sprite read back keeps the unit-square box every sprite has.
    SetUnitBox();
}

// The member initializers run first; SetAnimations then resets playback, so the colour ends up
// white, and sets the box.
Sprite::Sprite(const Animations& animations)
{
    SetAnimations(animations);
}

void Sprite::SetUnitBox()
{
    GetBoundingVolume().SetLocalBox(Math::BoundingBox::FromMinMax({-0.5f, -0.5f, -1.0f}, {0.5f, 0.5f, 0.0f}));
}

Core::Object* Sprite::Clone() const
{
    return new (__FILE__, __LINE__) Sprite(*this);
}

void Sprite::SetAnimations(const Animations& animations)
{
    animations_ = animations;
    ResetPlayback();
    SetUnitBox();
}

void Sprite::ResetPlayback()
{
    frameTimer_ = 0.0f;
    currentAnimation_ = 0;
    currentFrame_ = 0;
    speed_ = 1.0f;
    alpha_ = 1.0f;
    endOfAnimation_ = false;
    loop_ = true;
    playing_ = false;
    paused_ = false;
    flipHorizontal_ = false;
    flipVertical_ = false;
    color_ = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

Core::SmartPointer<SpriteAnimation> Sprite::GetAnimation(std::uint32_t index) const
{
    return index < animations_.size() ? animations_[index] : nullptr;
}

void Sprite::SetCurrentAnimationIndex(std::uint32_t index, bool reset)
{
    if (index >= animations_.size()) {
        return;
    }
    if (reset) {
        // For an animation without frames, only the index changes; the frame, timer and end flag
        // keep their values.
        currentAnimation_ = index;
        if (animations_[index]->GetFramesCount() > 0) {
            currentFrame_ = 0;
            frameTimer_ = 0.0f;
            endOfAnimation_ = false;
        }
    } else if (index != currentAnimation_) {
        currentAnimation_ = index;
        // Restarts on frame 0 with the timer at 0 and clears the end flag; for an animation
        // without frames this call changes nothing.
        SetCurrentFrameIndex(0, true);
    }
}

std::uint32_t Sprite::FindAnimation(const Core::String& name) const
{
    for (std::uint32_t index = 0; index < animations_.size(); ++index) {
        if (animations_[index]->GetName() == name) {
            return index;
        }
    }
    // Not found and found at 0 give the same value, so a missing name selects animation 0 rather
    // than being ignored.
    return 0;
}

void Sprite::SetCurrentAnimationName(const Core::String& name, bool reset)
{
    SetCurrentAnimationIndex(FindAnimation(name), reset);
}

Core::String Sprite::GetCurrentAnimationName() const
{
    const SpriteAnimation* animation = Current();
    return animation != nullptr ? animation->GetName() : Core::String();
}

std::uint32_t Sprite::SetCurrentFrameIndex(std::uint32_t index, bool force)
{
    const SpriteAnimation* animation = Current();
    if (animation == nullptr || index >= animation->GetFramesCount()) {
        return index;
    }
    if (force || index != currentFrame_) {
        currentFrame_ = index;
        frameTimer_ = 0.0f;
    }
    endOfAnimation_ = false;
    return index;
}

std::uint32_t Sprite::GoToLastFrame(bool force)
{
    const SpriteAnimation* animation = Current();
    // An animation with no frames gives 0 - 1, which wraps to the largest uint32;
    // SetCurrentFrameIndex rejects it as past the list and returns it.
    return SetCurrentFrameIndex(animation != nullptr ? animation->GetFramesCount() - 1 : 0, force);
}

SpriteAnimation::Frame Sprite::GetCurrentFrame() const
{
    const SpriteAnimation* animation = Current();
    return animation != nullptr ? animation->GetFrame(currentFrame_) : SpriteAnimation::Frame();
}

void Sprite::Play(bool start)
{
    if (start) {
        // Only a sprite that ended and was stopped, not merely paused, rewinds on start; a paused
        // sprite resumes on its frame.
        if (!playing_ && !paused_ && endOfAnimation_) {
            currentFrame_ = 0;
        }
        playing_ = true;
    } else {
        playing_ = false;
        currentFrame_ = 0;
    }
    paused_ = false;
}

void Sprite::Pause()
{
    playing_ = false;
    paused_ = true;
}

void Sprite::Update(float dt)
{
    RunUpdateCallback(dt);
    Animate(dt);
}

void Sprite::Animate(float dt)
{
    const SpriteAnimation* animation = Current();
    if (animation == nullptr || animation->GetFramesCount() == 0 || !playing_) {
        return;
    }
    // Cleared on each step, so the flag marks only the step that wrapped or ended.
    endOfAnimation_ = false;
    // Example: with speed 2, steps of 0.03 s and a delay of 0.1, the timer reads 0.06 and then
    // 0.12, and the second step advances one frame.
    frameTimer_ += speed_ * dt;
    // Only a timer strictly past the delay moves on, and then by one frame however
    // large the step was.
    if (animation->GetFrame(currentFrame_).delay < frameTimer_) {
        AdvanceFrame(*animation);
    }
}

void Sprite::AdvanceFrame(const SpriteAnimation& animation)
{
    ++currentFrame_;
    frameTimer_ = 0.0f;
    // The loop range is clamped to the frames here, where it is used, so a range set
    // past the frames never selects a frame that does not exist.
    const std::uint32_t limit = loop_ ? animation.GetPlayedLoopEnd() + 1 : animation.GetFramesCount();
    const std::uint32_t target = loop_ ? animation.GetPlayedLoopStart() : animation.GetFramesCount() - 1;
    // Example with 6 frames and loop range 2 to 4: looping, the limit is 5, so stepping from frame
    // 4 to 5 wraps to 2 and sets the end flag. Without loop, the limit is 6, so frame 6 becomes
    // frame 5 and playback stops.
    if (currentFrame_ >= limit) {
        currentFrame_ = target;
        endOfAnimation_ = true;
        if (!loop_) {
            playing_ = false;
        }
    }
}

Math::Matrix4x4 Sprite::GetFrameTextureMatrix() const
{
    const SpriteAnimation* animation = Current();
    if (animation == nullptr || !animation->GetTexture()) {
        return Math::Matrix4x4();
    }
    const Renderer::ITexture& texture = *animation->GetTexture();
    const SpriteAnimation::Frame frame = GetCurrentFrame();
    // The cell size as a fraction of the texture: a 32 by 32 cell in a 256 by 128 texture gives
    // width 0.125 and height 0.25.
    const float width = static_cast<float>(animation->GetFrameWidth()) / static_cast<float>(texture.GetWidth());
    const float height = static_cast<float>(animation->GetFrameHeight()) / static_cast<float>(texture.GetHeight());
    // Masking maps column 260 to cell 4.
    const auto column = static_cast<float>(frame.column & kCellIndexMask);
    const auto row = static_cast<float>(frame.row & kCellIndexMask);
    // Scales the unit square's coordinates to one cell and offsets them by whole cells; with the
    // sizes above, column 3 and row 1 give an offset of (0.375, 0.25).
    return Math::Matrix4x4::Translation(column * width, row * height, 0.0f) *
           Math::Matrix4x4::Scale(width, height, 1.0f);
}

Math::Matrix4x4 Sprite::ComputeQuadTransform() const
{
    const SpriteAnimation* animation = Current();
    // Without an animation, the scale is zero and the quad and box collapse to a point.
    const float width = animation != nullptr ? static_cast<float>(animation->GetFrameWidth()) : 0.0f;
    const float height = animation != nullptr ? static_cast<float>(animation->GetFrameHeight()) : 0.0f;
    // A negative scale mirrors the quad about its centre, because the unit square spans -0.5 to
    // 0.5.
    return GetParentWorldTransform() *
           Math::Matrix4x4::Scale(flipHorizontal_ ? -width : width, flipVertical_ ? -height : height, 1.0f);
}

const Math::BoundingBox& Sprite::RecomputeWorldBoundingBox()
{
    GetBoundingVolume().Transform(ComputeQuadTransform());
    return GetBoundingVolume().GetWorldBox();
}

void Sprite::Draw()
{
    const SpriteAnimation* animation = Current();
    RenderQueue* queue = RenderQueue::Get();
    if (!GetVisible() || animation == nullptr || !animation->GetTexture() || queue == nullptr) {
        return;
    }
    const Math::Matrix4x4 transform = ComputeQuadTransform();
    if (IsCulled(*this, transform)) {
        return;
    }
    RenderItem item;
    item.worldTransform = transform;
    item.textureTransform = GetFrameTextureMatrix();
    item.color = Math::Color(color_.r, color_.g, color_.b, alpha_);
    item.texture = animation->GetTexture();
    // No mesh is set; useQueueDefaults makes the queue supply its own unit quad and textured
    // effect.
    item.subMesh = 0;
    item.primitiveType = 4;
    item.useQueueDefaults = true;
    item.screenSpace = IsHUD();
    queue->Add(item);
}

void Sprite::Save(Core::File& file)
{
    Node::Save(file);
    Core::WriteVector(file, animations_);
    file << color_.r << color_.g << color_.b << color_.a << alpha_ << frameTimer_ << speed_;
    // Written as int32 to match the reads in Load.
    file << static_cast<std::int32_t>(currentFrame_) << static_cast<std::int32_t>(currentAnimation_);
    file << endOfAnimation_ << loop_ << playing_ << paused_ << flipHorizontal_ << flipVertical_;
}

void Sprite::Load(Core::File& file)
{
    Node::Load(file);
    std::int32_t count = 0;
    file.ReadCount(count);
    for (std::int32_t index = 0; index < count; ++index) {
        Core::SmartPointer<SpriteAnimation> animation;
        // A failed read or a null reference is skipped, so the animations after it move down one
        // index.
        if (file.ReadObject(animation) && animation) {
            animations_.push_back(animation);
        }
    }
    std::int32_t frame = 0;
    std::int32_t animationIndex = 0;
    file >> color_.r >> color_.g >> color_.b >> color_.a >> alpha_ >> frameTimer_ >> speed_;
    file >> frame >> animationIndex;
    file >> endOfAnimation_ >> loop_ >> playing_ >> paused_ >> flipHorizontal_ >> flipVertical_;
    // Indices count only when they name what was loaded.
    currentAnimation_ = static_cast<std::uint32_t>(animationIndex);
    // Example: a saved index of 3 with two animations in the list becomes 0.
    if (currentAnimation_ >= animations_.size()) {
        currentAnimation_ = 0;
    }
    const SpriteAnimation* animation = Current();
    currentFrame_ = static_cast<std::uint32_t>(frame);
    // The frame is checked against the animation chosen after the index fix above.
    if (animation == nullptr || currentFrame_ >= animation->GetFramesCount()) {
        currentFrame_ = 0;
    }
}

} // namespace Engine
