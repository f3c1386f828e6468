#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "core/Math_Matrix4x4.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_SpriteAnimation.h"

#include <cstdint>
#include <vector>

namespace Engine {

// The scene-graph leaf that shows one cell of an image grid: the current frame of the
// current animation, scaled to the cell's size in texels, optionally mirrored, tinted
// (colour r, g, b) and faded (alpha). It takes its placement from the transformation
// group above it; its own local matrix is not used.
//
// Playback: stopped (not playing, not paused), playing, paused, ended (only without
// loop: stopped on the last frame with end-of-animation set). Times are seconds.
//
// Indices never reach outside the lists: setters ignore an index past the list,
// getters give an empty result for one, and a sprite without animations animates
// and draws nothing.
class Sprite : public Node {
public:
    using Animations = std::vector<Core::SmartPointer<SpriteAnimation>>;

    // For the class registry (and Load): no animations, colour (0, 0, 0, 1).
    Sprite();
    explicit Sprite(const Animations& animations);
    // Shares the animations; every other field is copied.
    Sprite(const Sprite& source) = default;

    Core::Object* Clone() const override;
    // The node's record; the animation count and each animation as an object
    // reference; colour (four floats), alpha, frame timer, speed; int32 current frame
    // and animation; one byte each for end-of-animation, loop, playing, paused, flip
    // horizontal, flip vertical.
    void Save(Core::File& file) override;
    // Appends the animations read (null references are skipped). A current animation
    // or frame index that names nothing loaded becomes 0.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::Sprite"; }
    std::uint32_t GetSize() const override { return sizeof(Sprite); }
    // The node's update callback, then Animate; no controllers.
    void Update(float dt) override;
    // Queues the current cell as a textured unit quad; nothing while invisible,
    // without a texture, or (not HUD) outside the current view frustum.
    void Draw() override;
    void DrawTree() override { Draw(); }
    void Submit(const Math::Frustum&) override { Draw(); }

    // Takes the list; stopped on frame 0 of animation 0, speed 1, alpha 1, loop on,
    // no flips, colour white; the local box is the unit square in front of the origin.
    void SetAnimations(const Animations& animations);
    std::uint32_t GetAnimationsCount() const { return static_cast<std::uint32_t>(animations_.size()); }
    // Empty past the list.
    Core::SmartPointer<SpriteAnimation> GetAnimation(std::uint32_t index) const;
    Core::SmartPointer<SpriteAnimation> GetCurrentAnimation() const { return GetAnimation(currentAnimation_); }
    std::uint32_t GetCurrentAnimationIndex() const { return currentAnimation_; }
    // An index past the list changes nothing. With reset, the animation becomes
    // current and (when it has frames) restarts on frame 0; without, only another
    // animation than the current one switches, starting on frame 0.
    void SetCurrentAnimationIndex(std::uint32_t index, bool reset);
    // The first animation of exactly this name (case-sensitive); 0 when none has it.
    std::uint32_t FindAnimation(const Core::String& name) const;
    void SetCurrentAnimationName(const Core::String& name, bool reset);
    // Empty without a current animation.
    Core::String GetCurrentAnimationName() const;

    std::uint32_t GetCurrentFrameIndex() const { return currentFrame_; }
    // An index past the current animation's frames changes nothing. Otherwise, when
    // forced or different, the frame becomes current with the timer at 0; in both
    // cases end-of-animation clears. Returns the index given.
    std::uint32_t SetCurrentFrameIndex(std::uint32_t index, bool force);
    std::uint32_t GoToFirstFrame(bool force) { return SetCurrentFrameIndex(0, force); }
    std::uint32_t GoToLastFrame(bool force);
    // An empty frame without a current animation.
    SpriteAnimation::Frame GetCurrentFrame() const;

    // start: plays (from frame 0 when stopped after the end); otherwise stops and
    // rewinds to frame 0. Either way no longer paused; timer and end flag stay.
    void Play(bool start);
    void Pause();
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    bool IsEndOfAnimation() const { return endOfAnimation_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool GetLoop() const { return loop_; }
    void SetAnimationSpeed(float speed) { speed_ = speed; }
    float GetAnimationSpeed() const { return speed_; }
    bool SetFlipHorizontal(bool flip) { return flipHorizontal_ = flip; }
    bool GetFlipHorizontal() const { return flipHorizontal_; }
    bool SetFlipVertical(bool flip) { return flipVertical_ = flip; }
    bool GetFlipVertical() const { return flipVertical_; }
    // Only r, g and b reach the screen; the alpha below replaces a.
    void SetColor(const Math::Color& color) { color_ = color; }
    const Math::Color& GetColor() const { return color_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    float GetAlpha() const { return alpha_; }
    float GetFrameTimer() const { return frameTimer_; }

    // Advances playback by speed x dt: at most one frame per call, and only once the
    // timer passes the frame's delay (the excess is dropped).
    void Animate(float dt);
    // Maps the unit quad's texture coordinates onto the current cell: row 0 is the
    // lowest band of cells of the image. Identity without a texture.
    Math::Matrix4x4 GetFrameTextureMatrix() const;
    // The sprite's box in world space, as Draw places it: the unit square scaled to the
    // cell, so a sprite is seen while any part of its cell is.
    const Math::BoundingBox& RecomputeWorldBoundingBox() override;

private:
    // The current animation without taking a reference, or null.
    SpriteAnimation* Current() const
    {
        return currentAnimation_ < animations_.size() ? animations_[currentAnimation_].Get() : nullptr;
    }
    // The parent's world transform scaled to the cell and mirrored by the flips.
    Math::Matrix4x4 ComputeQuadTransform() const;
    void AdvanceFrame(const SpriteAnimation& animation);
    void ResetPlayback();
    // The unit square in front of the origin (z from 0 to -1), scaled by Draw to the cell.
    void SetUnitBox();

    Animations animations_;
    Math::Color color_;
    float alpha_ = 1.0f;
    float frameTimer_ = 0.0f;
    float speed_ = 1.0f;
    std::uint32_t currentFrame_ = 0;
    std::uint32_t currentAnimation_ = 0;
    bool endOfAnimation_ = false;
    bool loop_ = true;
    bool playing_ = false;
    bool paused_ = false;
    bool flipHorizontal_ = false;
    bool flipVertical_ = false;
};

} // namespace Engine
