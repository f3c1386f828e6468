// The sprite's records. Saved record, after the game object's: the animation count
// (int32) and each engine animation as an object reference; flip horizontal, flip
// vertical, loop (bytes); speed (float); paused, playing (bytes); current animation and
// frame (int32); HUD (byte); collision actor index (int32); collision display and
// bounding-rectangle display (bytes); lines and circles in use (int32); collision-data
// colour (four floats); the display circles, then the display lines (int32 count and
// object references). The bounding-rectangle colour and edge lines are not saved.
//
// Synchronisation record, after the game object's: current animation name, current
// animation and frame (int32), flip horizontal, flip vertical, HUD (bytes).

#include "zorvex/Zorvex_Sprite.h"

#include "core/Core_File.h"
#include "zorvex/Zorvex_Game.h"

#include <algorithm>

namespace Zorvex {

namespace {

// A display list never holds null: references that failed to read are left out.
template <class T>
void ReadDisplayObjects(Core::File& file, std::vector<Core::SmartPointer<T>>& objects)
{
    Core::ReadVector(file, objects);
    objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
}

void LookForImagesInAnimationsFolder()
{
    if (Game* game = GetGame()) {
        game->SetCurrentDirectory((game->GetDirectory() + "\\Resources\\Animations").c_str());
    }
}

} // namespace

void Sprite::Save(Core::File& file)
{
    GameObject::Save(file);
    const std::int32_t animationsCount = GetAnimationsCount();
    file << animationsCount;
    for (std::int32_t i = 0; i < animationsCount; ++i) {
        file.WriteObject(renderSprite_->GetAnimation(static_cast<std::uint32_t>(i)));
    }
    file << GetFlipHorizontal() << GetFlipVertical() << GetLoop() << GetAnimationSpeed() << IsPaused() << IsPlaying()
         << GetCurrentAnimationIndex() << GetCurrentFrameIndex() << IsHUDObject() << collisionActorIndex_
         << showCollisionData_ << showBoundingRectangle_ << linesInUse_ << circlesInUse_ << collisionDataColor_;
    Core::WriteVector(file, collisionCircles_);
    Core::WriteVector(file, collisionLines_);
}

void Sprite::Load(Core::File& file)
{
    GameObject::Load(file);
    std::int32_t animationsCount = 0;
    file.ReadCount(animationsCount);
    LookForImagesInAnimationsFolder();
    Engine::Sprite::Animations animations;
    for (std::int32_t i = 0; i < animationsCount && !file.HasError(); ++i) {
        Core::SmartPointer<Engine::SpriteAnimation> animation;
        if (file.ReadObject(animation) && animation) {
            animations.push_back(animation);
        }
    }
    AttachRenderSprite(QEL_NEW Engine::Sprite(animations));
    SetVisible(GetVisible());

    bool flipHorizontal = false;
    bool flipVertical = false;
    bool loop = true;
    float speed = 1.0f;
    bool paused = false;
    bool playing = false;
    file >> flipHorizontal >> flipVertical >> loop >> speed >> paused >> playing;
    SetFlipHorizontal(flipHorizontal);
    SetFlipVertical(flipVertical);
    SetLoop(loop);
    SetAnimationSpeed(speed);
    if (playing) {
        Play(true);
    } else if (paused) {
        Pause();
    } else {
        Stop();
    }

    std::int32_t animationIndex = 0;
    std::int32_t frameIndex = 0;
    bool hud = false;
    file >> animationIndex >> frameIndex >> hud >> collisionActorIndex_;
    SetCurrentAnimationIndex(animationIndex, true);
    SetCurrentFrameIndex(frameIndex, true);
    SetHUDObject(hud);
    AttachCollisionActor();

    file >> showCollisionData_ >> showBoundingRectangle_ >> linesInUse_ >> circlesInUse_ >> collisionDataColor_;
    ReadDisplayObjects(file, collisionCircles_);
    ReadDisplayObjects(file, collisionLines_);
    // Counts beyond the lists read would name display objects that do not exist.
    linesInUse_ = std::clamp(linesInUse_, 0, static_cast<std::int32_t>(collisionLines_.size()));
    circlesInUse_ = std::clamp(circlesInUse_, 0, static_cast<std::int32_t>(collisionCircles_.size()));
}

void Sprite::NetworkSyncSend(Core::File& file)
{
    GameObject::NetworkSyncSend(file);
    file << GetCurrentAnimationName() << GetCurrentAnimationIndex() << GetCurrentFrameIndex() << GetFlipHorizontal()
         << GetFlipVertical() << IsHUDObject();
}

void Sprite::NetworkSyncReceive(Core::File& file)
{
    Stop();
    GameObject::NetworkSyncReceive(file);
    Core::String animationName;
    std::int32_t animationIndex = 0;
    std::int32_t frameIndex = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool hud = false;
    file >> animationName >> animationIndex >> frameIndex >> flipHorizontal >> flipVertical >> hud;
    SetCurrentAnimationName(animationName, false);
    SetCurrentAnimationIndex(animationIndex, false);
    SetCurrentFrameIndex(frameIndex, false);
    SetFlipHorizontal(flipHorizontal);
    SetFlipVertical(flipVertical);
    SetHUDObject(hud);
}

} // namespace Zorvex
