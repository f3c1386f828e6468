#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Math_Color.h"
#include "engine/Engine_Sprite.h"
#include "zorvex/Zorvex_Circle.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Line.h"
#include "zorvex/Zorvex_SpriteAnimation.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Zorvex {

class Viewport;

// The game object that shows an animated image: one engine sprite under the object's
// node, built from sprite-animation definitions, so that the object's pose places it.
// Every step it hands the animation, frame and mirror flags now shown to its collision
// body, so the collision pass tests the shapes of the frame on screen, and it applies
// the object's opacity and tint to the engine sprite.
//
// It can show its body's current collision shapes and bounding rectangle with line and
// circle objects of its layer, at its own depth + 0.1; those display objects are game
// objects of the layer, made by the display update and destroyed when the display is
// switched off.
//
// Without an engine sprite (the default and the script construction without usable
// arguments, until Load or InitAnimations) the animation operations do nothing and
// answer 0, false or an empty name; so do indices that name no animation.
class Sprite : public GameObject {
public:
    using Animations = std::vector<Core::SmartPointer<SpriteAnimation>>;

    Sprite() = default;
    // One frame covering the whole image (the cache's test pattern when it is missing).
    explicit Sprite(const Core::String& imageName);
    explicit Sprite(const Animations& animations);
    explicit Sprite(const Core::SmartPointer<SpriteAnimation>& animation);
    // Script construction: no argument, no image; one string (or number) is an image
    // name; one or more sprite-animation definitions are the animations, in order
    // (arguments of any other class are left out).
    explicit Sprite(lua_State* state);
    // The engine sprite is the source's copy; the copy keeps the collision actor index
    // and the display switches and colours but starts without display objects.
    Sprite(const Sprite& source);

    const char* GetScriptClassName() const override { return "Sprite"; }
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Sprite"; }
    std::uint32_t GetSize() const override { return sizeof(Sprite); }
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    // Hands the frame shown to the collision body and refreshes the collision display,
    // then the game object's step.
    void InternalUpdate(float dt) override;
    // The opacity becomes the engine sprite's alpha, the modulation colour its colour.
    void PostUpdate(float dt) override;

    // Builds the engine sprite for a sprite that has none and resets the collision
    // actor index, the displays and their colours.
    void InitAnimations(const Animations& animations);
    const Core::SmartPointer<Engine::Sprite>& GetRenderSprite() const { return renderSprite_; }

    // The methods scripts call on sprites ("Sprite"): the game object's and the class's own.
    static const luaL_Reg* ScriptMethods();

    // Animations and frames (sizes in texels, delays in seconds).
    std::int32_t GetAnimationsCount() const;
    std::int32_t GetFramesCount(std::int32_t animation) const;
    std::int32_t GetFrameWidth(std::int32_t animation) const;
    std::int32_t GetFrameHeight(std::int32_t animation) const;
    float GetFrameDelay(std::int32_t animation, std::int32_t frame) const;
    float GetCurrentFrameDelay() const;
    std::int32_t GetCurrentAnimationIndex() const;
    Core::String GetCurrentAnimationName() const;
    // The setters below act only when the value differs from the current one.
    void SetCurrentAnimationIndex(std::int32_t index, bool reset);
    void SetCurrentAnimationName(const Core::String& name, bool reset);
    std::int32_t GetCurrentFrameIndex() const;
    // Even with force, the current frame is left alone (its timer keeps running).
    void SetCurrentFrameIndex(std::int32_t index, bool force);
    void GoToFirstFrame(bool force);
    void GoToLastFrame(bool force);
    bool IsEndOfAnimation() const;

    // Playback.
    void SetLoop(bool loop);
    bool GetLoop() const;
    // A negative speed is stored as 0: the animation stands still.
    void SetAnimationSpeed(float speed);
    float GetAnimationSpeed() const;
    void Play(bool start);
    void Stop() { Play(false); }
    void Pause();
    bool IsPlaying() const;
    bool IsPaused() const;
    void SetFlipHorizontal(bool flip);
    void SetFlipVertical(bool flip);
    bool GetFlipHorizontal() const;
    bool GetFlipVertical() const;
    // Screen-space: one unit per pixel, origin at the window centre.
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;

    // True when the engine sprite's world box is not wholly outside what the viewport's
    // camera sees; false without a viewport, a camera or an engine sprite. The index
    // form takes the current level's viewport of that number.
    bool IsInViewport(const Viewport* viewport) const;
    bool IsInViewport(std::int32_t viewportIndex) const;

    // Index into the game's collision assets of the actor that gives the body its
    // shapes; -1 for none.
    void SetCollisionActorIndex(std::int32_t index) { collisionActorIndex_ = index; }
    std::int32_t GetCollisionActorIndex() const { return collisionActorIndex_; }

    // Display of the body's current segments and circles. Switching it off destroys the
    // display objects.
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return showCollisionData_; }
    void SetCollisionDataColor(const Math::Color& color) { collisionDataColor_ = color; }
    const Math::Color& GetCollisionDataColor() const { return collisionDataColor_; }
    // Display of the body's current bounding rectangle as four lines (top, right,
    // bottom, left edge, each running clockwise from the previous corner).
    void SetVisibleBoundingRectangle(bool visible);
    bool GetVisibleBoundingRectangle() const { return showBoundingRectangle_; }
    void SetBoundingRectangleColor(const Math::Color& color) { boundingRectangleColor_ = color; }
    const Math::Color& GetBoundingRectangleColor() const { return boundingRectangleColor_; }

    // The collided objects of a saved game, by id, without counts: the sprite of every
    // bounding-rectangle hit, then of every geometric hit (-1 where none). Loading,
    // with the result pool already read back, puts the sprites into the hit records:
    // those of rectangle hits are looked up in the whole current level, those of
    // geometric hits in this sprite's own layer.
    void SaveCollidedObjects(Core::File& file) const;
    void LoadCollidedObjects(Core::File& file) const;

    // The display objects of the last display update.
    const std::vector<Core::SmartPointer<Line>>& GetCollisionDataLines() const { return collisionLines_; }
    const std::vector<Core::SmartPointer<Circle>>& GetCollisionDataCircles() const { return collisionCircles_; }
    std::int32_t GetCollisionDataLinesInUse() const { return linesInUse_; }
    std::int32_t GetCollisionDataCirclesInUse() const { return circlesInUse_; }
    // Top, right, bottom and left edge; null until first shown.
    const std::array<Core::SmartPointer<Line>, 4>& GetBoundingRectangleLines() const { return boundingLines_; }

private:
    void BuildRenderSprite(const Animations& animations);
    void AttachRenderSprite(Engine::Sprite* sprite);
    // The engine animation at the index, or null.
    Engine::SpriteAnimation* AnimationAt(std::int32_t animation) const;
    void HandFrameToCollisionBody();
    void UpdateCollisionDataDisplay();
    void ShowCollisionSegments(const Collision2D::DynamicObject& body);
    void ShowCollisionCircles(const Collision2D::DynamicObject& body);
    void ShowBoundingRectangle(const Collision2D::DynamicObject& body);
    // A display object at this sprite's depth + 0.1, in the colour, added to the layer.
    void AddDisplayObject(GameObject& object, const Math::Color& color);
    void DestroyCollisionDataDisplay();
    void AttachCollisionActor();

    Core::SmartPointer<Engine::Sprite> renderSprite_;
    std::int32_t collisionActorIndex_ = -1;
    // The layer owns the display objects too; holding them here keeps the pointers
    // good whatever the layer does with them.
    std::vector<Core::SmartPointer<Line>> collisionLines_;
    std::vector<Core::SmartPointer<Circle>> collisionCircles_;
    std::int32_t linesInUse_ = 0;
    std::int32_t circlesInUse_ = 0;
    bool showCollisionData_ = false;
    std::array<Core::SmartPointer<Line>, 4> boundingLines_;
    bool showBoundingRectangle_ = false;
    Math::Color collisionDataColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color boundingRectangleColor_{0.0f, 0.0f, 0.0f, 1.0f};
};

// The sprite of that id in the current level's layers, in layer order; null when
// there is none, or no game or level.
Sprite* FindSpriteById(std::int32_t id);

} // namespace Zorvex
