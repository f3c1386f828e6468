/*
 * Implements the sprite game object, which builds one engine sprite from animation definitions and
 * hangs it under the object's node. Nearly every animation and playback method forwards to that
 * engine sprite, or answers 0, false or an empty name while there is none. Each step with a
 * collision id, InternalUpdate first hands the shown animation, frame and flips to the collision
 * body, then redraws the optional collision display from the body's current shapes. PostUpdate
 * pushes opacity and tint onto the engine sprite afterwards, and the display objects live in the
 * sprite's layer until switched off.
 */
#include "zorvex/Zorvex_Sprite.h"

#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Layer.h"

#include <algorithm>

// Registers the class under the same name that GetClassName returns.
QEL_REGISTER_CLASS(Zorvex::Sprite, "Zorvex::Sprite")

namespace Zorvex {

namespace {

// Added to the sprite's z-order for every display object, so a sprite at depth 5 gets its shapes
// drawn at 5.1.
constexpr float kDisplayDepthOffset = 0.1f;

// Null definitions are skipped, so engine indices close up: the list {A, null, B} gives engine
// animation 0 = A and 1 = B.
Engine::Sprite::Animations EngineAnimationsOf(const Sprite::Animations& animations)
{
    Engine::Sprite::Animations engineAnimations;
    for (const Core::SmartPointer<SpriteAnimation>& animation : animations) {
        if (animation) {
            engineAnimations.push_back(animation->GetEngineAnimation());
        }
    }
    return engineAnimations;
}

} // namespace

// Wraps the image name in a single SpriteAnimation definition and delegates to the one-animation
// constructor.
Sprite::Sprite(const Core::String& imageName)
    : Sprite(Core::SmartPointer<SpriteAnimation>(QEL_NEW SpriteAnimation(imageName, 1, 1, 1, 0.0f)))
{
}

Sprite::Sprite(const Animations& animations)
{
    BuildRenderSprite(animations);
}

Sprite::Sprite(const Core::SmartPointer<SpriteAnimation>& animation) : Sprite(Animations{animation}) {}

// The engine sprite comes from the source engine sprite's own Clone. Display objects and in-use
// counts are not copied and start empty. RunOnCloneHook runs last, so the hook sees a fully built
// copy.
Sprite::Sprite(const Sprite& source)
    : GameObject(source),
      collisionActorIndex_(source.collisionActorIndex_),
      showCollisionData_(source.showCollisionData_),
      showBoundingRectangle_(source.showBoundingRectangle_),
      collisionDataColor_(source.collisionDataColor_),
      boundingRectangleColor_(source.boundingRectangleColor_)
{
    if (source.renderSprite_) {
        AttachRenderSprite(static_cast<Engine::Sprite*>(source.renderSprite_->Clone()));
    }
    RunOnCloneHook(source);
}

Core::Object* Sprite::Clone() const
{
    return QEL_NEW Sprite(*this);
}

// Replaces the engine sprite through BuildRenderSprite, then puts the collision index, both
// displays and both colours back to the defaults the fields are declared with.
void Sprite::InitAnimations(const Animations& animations)
{
    BuildRenderSprite(animations);
    collisionActorIndex_ = -1;
    collisionLines_.clear();
    collisionCircles_.clear();
    linesInUse_ = 0;
    circlesInUse_ = 0;
    showCollisionData_ = false;
    boundingLines_ = {};
    showBoundingRectangle_ = false;
    collisionDataColor_ = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    boundingRectangleColor_ = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void Sprite::BuildRenderSprite(const Animations& animations)
{
    AttachRenderSprite(QEL_NEW Engine::Sprite(EngineAnimationsOf(animations)));
}

// The old engine sprite is taken off the node before the pointer is replaced, so the node never
// holds two of them.
void Sprite::AttachRenderSprite(Engine::Sprite* sprite)
{
    if (renderSprite_) {
        GetNode()->RemoveChild(renderSprite_);
    }
    renderSprite_ = sprite;
    GetNode()->AddChild(renderSprite_);
}

// Only bodies with a nonzero collision id take part. The frame goes to the body before the display
// update, so the drawn shapes are those of the frame just handed over. The base step runs after
// both.
void Sprite::InternalUpdate(float dt)
{
    if (GetCollisionId() != 0) {
        HandFrameToCollisionBody();
        UpdateCollisionDataDisplay();
    }
    GameObject::InternalUpdate(dt);
}

void Sprite::HandFrameToCollisionBody()
{
    // Does nothing without a body or an engine sprite; the engine's unsigned indices are narrowed
    // to int32 for the body.
    Collision2D::DynamicObject* body = GetCollisionObject();
    if (body != nullptr && renderSprite_) {
        body->SetCurrentCollisionFrame(static_cast<std::int32_t>(renderSprite_->GetCurrentAnimationIndex()),
                                       static_cast<std::int32_t>(renderSprite_->GetCurrentFrameIndex()),
                                       renderSprite_->GetFlipHorizontal(), renderSprite_->GetFlipVertical());
    }
}

void Sprite::PostUpdate(float dt)
{
    // Runs every post-update, so opacity or colour changes made during the step show in the same
    // frame.
    if (renderSprite_) {
        renderSprite_->SetAlpha(GetOpacity());
        renderSprite_->SetColor(GetModulationColor());
    }
}

// Animation forwarding.

Engine::SpriteAnimation* Sprite::AnimationAt(std::int32_t animation) const
{
    // A negative index returns null before the unsigned cast, so -1 cannot wrap into a huge index.
    // The upper bound is left to the engine's GetAnimation.
    if (!renderSprite_ || animation < 0) {
        return nullptr;
    }
    return renderSprite_->GetAnimation(static_cast<std::uint32_t>(animation)).Get();
}

std::int32_t Sprite::GetAnimationsCount() const
{
    return renderSprite_ ? static_cast<std::int32_t>(renderSprite_->GetAnimationsCount()) : 0;
}

std::int32_t Sprite::GetFramesCount(std::int32_t animation) const
{
    const Engine::SpriteAnimation* found = AnimationAt(animation);
    return found != nullptr ? static_cast<std::int32_t>(found->GetFramesCount()) : 0;
}

std::int32_t Sprite::GetFrameWidth(std::int32_t animation) const
{
    const Engine::SpriteAnimation* found = AnimationAt(animation);
    return found != nullptr ? found->GetFrameWidth() : 0;
}

std::int32_t Sprite::GetFrameHeight(std::int32_t animation) const
{
    const Engine::SpriteAnimation* found = AnimationAt(animation);
    return found != nullptr ? found->GetFrameHeight() : 0;
}

float Sprite::GetFrameDelay(std::int32_t animation, std::int32_t frame) const
{
    const Engine::SpriteAnimation* found = AnimationAt(animation);
    // A negative frame answers 0 delay. Larger frame numbers are checked only by the engine's
    // GetFrame.
    return found != nullptr && frame >= 0 ? found->GetFrame(static_cast<std::uint32_t>(frame)).delay : 0.0f;
}

float Sprite::GetCurrentFrameDelay() const
{
    return renderSprite_ ? renderSprite_->GetCurrentFrame().delay : 0.0f;
}

std::int32_t Sprite::GetCurrentAnimationIndex() const
{
    // Without an engine sprite this answers 0, the same as the first animation.
    return renderSprite_ ? static_cast<std::int32_t>(renderSprite_->GetCurrentAnimationIndex()) : 0;
}

Core::String Sprite::GetCurrentAnimationName() const
{
    return renderSprite_ ? renderSprite_->GetCurrentAnimationName() : Core::String();
}

void Sprite::SetCurrentAnimationIndex(std::int32_t index, bool reset)
{
    // Skipped when the index equals the current one, so (2, true) on animation 2 does not restart
    // it even with reset.
    if (renderSprite_ && index >= 0 && index != GetCurrentAnimationIndex()) {
        renderSprite_->SetCurrentAnimationIndex(static_cast<std::uint32_t>(index), reset);
    }
}

void Sprite::SetCurrentAnimationName(const Core::String& name, bool reset)
{
    // As with the index: naming the current animation again changes nothing, whatever reset says.
    if (renderSprite_ && name != GetCurrentAnimationName()) {
        renderSprite_->SetCurrentAnimationName(name, reset);
    }
}

std::int32_t Sprite::GetCurrentFrameIndex() const
{
    return renderSprite_ ? static_cast<std::int32_t>(renderSprite_->GetCurrentFrameIndex()) : 0;
}

void Sprite::SetCurrentFrameIndex(std::int32_t index, bool force)
{
    // The same-value check comes first, which is why force never touches the current frame.
    if (renderSprite_ && index >= 0 && index != GetCurrentFrameIndex()) {
        renderSprite_->SetCurrentFrameIndex(static_cast<std::uint32_t>(index), force);
    }
}

void Sprite::GoToFirstFrame(bool force)
{
    if (renderSprite_) {
        renderSprite_->GoToFirstFrame(force);
    }
}

void Sprite::GoToLastFrame(bool force)
{
    if (renderSprite_) {
        renderSprite_->GoToLastFrame(force);
    }
}

bool Sprite::IsEndOfAnimation() const
{
    return renderSprite_ && renderSprite_->IsEndOfAnimation();
}

void Sprite::SetLoop(bool loop)
{
    if (renderSprite_) {
        renderSprite_->SetLoop(loop);
    }
}

bool Sprite::GetLoop() const
{
    return renderSprite_ && renderSprite_->GetLoop();
}

void Sprite::SetAnimationSpeed(float speed)
{
    if (renderSprite_) {
        // Clamps below at 0: a speed of -1 is stored as 0.
        renderSprite_->SetAnimationSpeed(std::max(speed, 0.0f));
    }
}

float Sprite::GetAnimationSpeed() const
{
    return renderSprite_ ? renderSprite_->GetAnimationSpeed() : 0.0f;
}

void Sprite::Play(bool start)
{
    if (renderSprite_) {
        renderSprite_->Play(start);
    }
}

void Sprite::Pause()
{
    if (renderSprite_) {
        renderSprite_->Pause();
    }
}

bool Sprite::IsPlaying() const
{
    return renderSprite_ && renderSprite_->IsPlaying();
}

bool Sprite::IsPaused() const
{
    return renderSprite_ && renderSprite_->IsPaused();
}

void Sprite::SetFlipHorizontal(bool flip)
{
    // Compared first, so setting the same flip leaves the engine sprite untouched.
    if (renderSprite_ && flip != renderSprite_->GetFlipHorizontal()) {
        renderSprite_->SetFlipHorizontal(flip);
    }
}

void Sprite::SetFlipVertical(bool flip)
{
    if (renderSprite_ && flip != renderSprite_->GetFlipVertical()) {
        renderSprite_->SetFlipVertical(flip);
    }
}

bool Sprite::GetFlipHorizontal() const
{
    return renderSprite_ && renderSprite_->GetFlipHorizontal();
}

bool Sprite::GetFlipVertical() const
{
    return renderSprite_ && renderSprite_->GetFlipVertical();
}

void Sprite::SetHUDObject(bool hud)
{
    if (renderSprite_) {
        renderSprite_->SetHUD(hud);
    }
}

bool Sprite::IsHUDObject() const
{
    return renderSprite_ && renderSprite_->IsHUD();
}

// Collision display.

void Sprite::UpdateCollisionDataDisplay()
{
    // Shown data is the exception: the flags first, before the body is looked up.
    if (collisionActorIndex_ == -1 || (!showCollisionData_ && !showBoundingRectangle_)) {
        return;
    }
    // Checked after the flags so that sprites without a shown display skip the body lookup each
    // step.
    const Collision2D::DynamicObject* body = GetCollisionObject();
    // Display objects live in the sprite's layer: without one there is nowhere to show them.
    if (body == nullptr || GetLayer() == nullptr) {
        return;
    }
    if (showCollisionData_) {
        ShowCollisionSegments(*body);
        ShowCollisionCircles(*body);
    }
    if (showBoundingRectangle_) {
        ShowBoundingRectangle(*body);
    }
}

void Sprite::AddDisplayObject(GameObject& object, const Math::Color& color)
{
    // Depth, visibility and colour are set only here, at creation. Reused display objects get new
    // geometry and colour but keep the depth they were made with.
    object.SetZOrder(GetZOrder() + kDisplayDepthOffset);
    object.SetVisible(true);
    object.SetModulationColor(color);
    // Needs a layer; UpdateCollisionDataDisplay checks for one before any Show method runs.
    GetLayer()->AddGameObject(&object);
}

void Sprite::ShowCollisionSegments(const Collision2D::DynamicObject& body)
{
    // A count of 0 returns before linesInUse_ is written, so the last count stays.
    const std::size_t count = body.FrameLineSegmentCount();
    if (count == 0) {
        return;
    }
    const std::vector<Math::LineSegment2D>& segments = body.GetCurrentLineSegments();
    for (std::size_t i = 0; i < count; ++i) {
        const Math::LineSegment2D& segment = segments[i];
        if (i < collisionLines_.size()) {
            Line& line = *collisionLines_[i];
            line.SetStartPoint(segment.a);
            line.SetEndPoint(segment.b);
            line.SetVisible(true);
            line.SetModulationColor(collisionDataColor_);
        } else {
            collisionLines_.push_back(QEL_NEW Line(segment.a, segment.b));
            AddDisplayObject(*collisionLines_.back(), collisionDataColor_);
        }
    }
    linesInUse_ = static_cast<std::int32_t>(count);
}

void Sprite::ShowCollisionCircles(const Collision2D::DynamicObject& body)
{
    // Follows the same reuse-then-append rule as the segments, with circlesInUse_ keeping its last
    // value when the body has no circles.
    const std::size_t count = body.FrameCircleCount();
    if (count == 0) {
        return;
    }
    const std::vector<Math::Circle2D>& circles = body.GetCurrentCircles();
    for (std::size_t i = 0; i < count; ++i) {
        const Math::Circle2D& shape = circles[i];
        if (i < collisionCircles_.size()) {
            Circle& circle = *collisionCircles_[i];
            circle.SetRadius(shape.radius);
            circle.SetPosition(shape.center);
            circle.SetVisible(true);
            circle.SetModulationColor(collisionDataColor_);
        } else {
            // The radius is given at construction and the centre right after, before the circle
            // joins the layer.
            collisionCircles_.push_back(QEL_NEW Circle(shape.radius));
            collisionCircles_.back()->SetPosition(shape.center);
            AddDisplayObject(*collisionCircles_.back(), collisionDataColor_);
        }
    }
    circlesInUse_ = static_cast<std::int32_t>(count);
}

void Sprite::ShowBoundingRectangle(const Collision2D::DynamicObject& body)
{
    const Collision2D::QelRect box = body.GetCurrentBoundingRectangle();
    const Math::Point2D topLeft(box.left, box.top);
    const Math::Point2D topRight(box.right, box.top);
    const Math::Point2D bottomRight(box.right, box.bottom);
    const Math::Point2D bottomLeft(box.left, box.bottom);
    // Clockwise from the top-left corner: top, right, bottom and left edge.
    const std::array<std::pair<Math::Point2D, Math::Point2D>, 4> edges{{
        {topLeft, topRight},
        {topRight, bottomRight},
        {bottomRight, bottomLeft},
        {bottomLeft, topLeft},
    }};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Edges are made on first show and after every switch-off, because switching off sets the
        // four entries back to null.
        Core::SmartPointer<Line>& line = boundingLines_[i];
        if (!line) {
            line = QEL_NEW Line(edges[i].first, edges[i].second);
            AddDisplayObject(*line, boundingRectangleColor_);
            continue;
        }
        line->SetStartPoint(edges[i].first);
        line->SetEndPoint(edges[i].second);
        line->SetVisible(true);
        line->SetModulationColor(boundingRectangleColor_);
    }
}

void Sprite::SetVisibleCollisionData(bool visible)
{
    // Switching off destroys and clears every display object; switching on builds nothing here,
    // only at the next update.
    showCollisionData_ = visible;
    if (!visible) {
        DestroyCollisionDataDisplay();
    }
}

void Sprite::DestroyCollisionDataDisplay()
{
    // Every display object goes, also those left over from frames with more shapes
    // than the last one: nothing else would ever remove them from the layer.
    for (const Core::SmartPointer<Circle>& circle : collisionCircles_) {
        circle->Destroy();
    }
    for (const Core::SmartPointer<Line>& line : collisionLines_) {
        line->Destroy();
    }
    collisionCircles_.clear();
    collisionLines_.clear();
    circlesInUse_ = 0;
    linesInUse_ = 0;
}

void Sprite::SetVisibleBoundingRectangle(bool visible)
{
    showBoundingRectangle_ = visible;
    if (visible) {
        return;
    }
    // Each present edge is destroyed and its entry set to null, so a later show starts fresh.
    for (Core::SmartPointer<Line>& line : boundingLines_) {
        if (line) {
            line->Destroy();
            line = nullptr;
        }
    }
}

void Sprite::AttachCollisionActor()
{
    Collision2D::DynamicObject* body = GetCollisionObject();
    const Game* game = GetGame();
    if (body == nullptr || game == nullptr) {
        return;
    }
    // The body gets its owner even when the index names no asset.
    body->SetOwner(this);
    const std::vector<Collision2D::CollisionActor*> assets = game->GetCollisionAssets();
    // An index that names no collision asset attaches nothing.
    if (collisionActorIndex_ < 0 || static_cast<std::size_t>(collisionActorIndex_) >= assets.size()) {
        return;
    }
    // The shapes are attached for the animation and frame current now. Without an engine sprite
    // both are 0.
    body->AddCollisionData(assets[static_cast<std::size_t>(collisionActorIndex_)],
                           static_cast<std::uint32_t>(GetCurrentAnimationIndex()),
                           static_cast<std::uint32_t>(GetCurrentFrameIndex()));
}

} // namespace Zorvex
