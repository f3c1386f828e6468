/*
 * Turns the rows of the level tables into objects on a layer. BuildSprite finds the class's
 * factory by name in a fixed table and cuts its animations from the sprite sheets. Only where
 * BuildsBodies holds does it add the collision body and the rigid body, around the fixed playback
 * and placement steps. Texts, sounds and particle systems each get their own builder. Every
 * resource path is GameDirectory() joined with a backslash-separated folder under Resources.
 */
#include "game/levels/RVN_ContentBuilders.h"

#include "collision/Collision_DynamicObject.h"
#include "game/RVN_Bullet.h"
#include "game/RVN_CreditsButton.h"
#include "game/RVN_Emitter.h"
#include "game/RVN_EndButton.h"
#include "game/RVN_FeverSweeper.h"
#include "game/RVN_FullscreenButton.h"
#include "game/RVN_GameOver_BackButton.h"
#include "game/RVN_GameOver_DownButton.h"
#include "game/RVN_GameOver_NextButton.h"
#include "game/RVN_GameOver_UpButton.h"
#include "game/RVN_HelpBullet.h"
#include "game/RVN_HelpButton.h"
#include "game/RVN_HelpEmitter.h"
#include "game/RVN_HelperMind.h"
#include "game/RVN_HelpFeverSweeper.h"
#include "game/RVN_HelpIngame_MenuButton.h"
#include "game/RVN_HelpingOne.h"
#include "game/RVN_HighScore.h"
#include "game/RVN_HighscoreButton.h"
#include "game/RVN_Ingame_MenuButton.h"
#include "game/RVN_IntroLogo.h"
#include "game/RVN_LifeCounter.h"
#include "game/RVN_Mastermind.h"
#include "game/RVN_MenuButton.h"
#include "game/RVN_MorphingOne.h"
#include "game/RVN_MuteButton.h"
#include "game/RVN_PhasingClass.h"
#include "game/RVN_StartButton.h"
#include "game/RVN_TransitionLayer.h"
#include "game/levels/RVN_SpriteSheets.h"
#include "physics/Physics_MassProperties.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_PointEmitter.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Text.h"

#include <array>
#include <utility>
#include <vector>

namespace {

// Passed unchanged to every collision body this file builds.
constexpr float kCollisionThickness = 4.0f;
// Every frame of every animation gets this same delay, so only the row's speed sets how fast a
// sprite plays.
constexpr float kFrameDelay = 1.0f;  // seconds per frame at speed 1
// Handed to AddPhysicalProperties for each rigid body; it is the only integrator value used here.
constexpr std::int32_t kEulerIntegrator = 0;

using SpriteMaker = Zorvex::Sprite* (*)(const Zorvex::Sprite::Animations&);

// Each table entry instantiates this, so every listed class needs a constructor taking Animations.
template <class T>
Zorvex::Sprite* Make(const Zorvex::Sprite::Animations& animations)
{
    return QEL_NEW T(animations);
}

// Searched linearly with exact name matches. A class absent here makes BuildSprite return null,
// and with duplicate names the first entry wins.
constexpr auto kSpriteClasses = std::to_array<std::pair<std::string_view, SpriteMaker>>({
    {"Zorvex::Sprite", Make<Zorvex::Sprite>},
    {"IntroLogo", Make<IntroLogo>},
    {"PhasingClass", Make<PhasingClass>},
    {"TransitionLayer", Make<TransitionLayer>},
    {"StartButton", Make<StartButton>},
    {"EndButton", Make<EndButton>},
    {"HighscoreButton", Make<HighscoreButton>},
    {"MenuButton", Make<MenuButton>},
    {"HelpButton", Make<HelpButton>},
    {"CreditsButton", Make<CreditsButton>},
    {"FullscreenButton", Make<FullscreenButton>},
    {"MuteButton", Make<MuteButton>},
    {"GameOver_BackButton", Make<GameOver_BackButton>},
    {"GameOver_NextButton", Make<GameOver_NextButton>},
    {"GameOver_UpButton", Make<GameOver_UpButton>},
    {"GameOver_DownButton", Make<GameOver_DownButton>},
    {"Mastermind", Make<Mastermind>},
    {"MorphingOne", Make<MorphingOne>},
    {"Bullet", Make<Bullet>},
    {"Emitter", Make<Emitter>},
    {"FeverSweeper", Make<FeverSweeper>},
    {"HighScore", Make<HighScore>},
    {"LifeCounter", Make<LifeCounter>},
    {"Ingame_MenuButton", Make<Ingame_MenuButton>},
    {"HelperMind", Make<HelperMind>},
    {"HelpingOne", Make<HelpingOne>},
    {"HelpBullet", Make<HelpBullet>},
    {"HelpEmitter", Make<HelpEmitter>},
    {"HelpFeverSweeper", Make<HelpFeverSweeper>},
    {"HelpIngame_MenuButton", Make<HelpIngame_MenuButton>},
});

// One animation per image, cut as its sheet is, named after the image.
Zorvex::Sprite::Animations MakeAnimations(const SpriteRow& row)
{
    Zorvex::Sprite::Animations animations;
    for (std::size_t index = 0; index < row.AnimationCount(); ++index) {
        const std::string_view image = row.images[index];
        const SpriteSheet* sheet = FindSpriteSheet(image);
        // An image with no sheet entry still becomes an animation, from this fallback cut, instead
        // of being skipped.
        const SpriteSheet cut = sheet != nullptr ? *sheet : SpriteSheet{image, 1, 1, 1, 0, 0};
        // With directory G and image DOT the path is G\Resources\Animations\DOT.png; without a
        // game it starts at the bare backslash.
        const Core::String path = GameDirectory() + "\\Resources\\Animations\\" + Core::String(image) + ".png";
        // One delay per frame: a cut of 14 frames gets 14 entries of kFrameDelay.
        const std::vector<float> delays(static_cast<std::size_t>(cut.frames), kFrameDelay);
        Core::SmartPointer<Zorvex::SpriteAnimation> animation(
            QEL_NEW Zorvex::SpriteAnimation(path, cut.columns, cut.rows, delays));
        animation->SetName(Core::String(image));
        animations.push_back(animation);
    }
    return animations;
}

// Built on the host of a network game or offline; a client takes the host's bodies.
bool BuildsBodies()
{
    Zorvex::Game* game = Zorvex::GetGame();
    // No running game counts as offline, so bodies are built.
    return game == nullptr || !game->IsNetworkGame() || game->IsServer();
}

void AddCollisionBody(const SpriteRow& row, Zorvex::Sprite& sprite, const Zorvex::Layer& layer,
                      Collision2D::CollisionActor* actor)
{
    auto* body = new Collision2D::DynamicObject();
    // A null actor still gives a body, but one without shapes.
    if (actor != nullptr) {
        body->AddCollisionData(actor, 0, 0);
    }
    body->SetCollisionType(static_cast<std::uint8_t>(row.collisionType));
    body->SetCollisionThickness(kCollisionThickness);
    body->SetBoundingRectangleCheckingTileMap(true);
    body->SetZCollision(row.zCollision);
    // Only groups 0 and 1 can be enabled from a row, and each is switched on only when its flag is
    // set.
    if (row.canCollideWithGroup0) {
        body->SetCanCollid(0, true);
    }
    if (row.canCollideWithGroup1) {
        body->SetCanCollid(1, true);
    }
    body->SetUpdateOnIdle(row.updateOnIdle);
    // The body is attached with the layer's collision id.
    sprite.AddCollision(body, layer.GetCollisionId());
}

void SetPlayback(const SpriteRow& row, Zorvex::Sprite& sprite)
{
    // Each sprite starts fully opaque and unflipped, at animation 0 frame 0, with play, loop and
    // speed taken from the row.
    sprite.SetOpacity(1.0f);
    sprite.Play(row.playing);
    sprite.SetPosition(row.x, row.y);
    sprite.SetCurrentAnimationIndex(0, false);
    sprite.SetCurrentFrameIndex(0, false);
    sprite.SetLoop(row.loop);
    sprite.SetAnimationSpeed(row.speed);
    sprite.SetFlipHorizontal(false);
    sprite.SetFlipVertical(false);
}

void SetPlacement(const SpriteRow& row, Zorvex::Sprite& sprite)
{
    // Rotation and centre are reset; only visibility, scale and z order come from the row.
    sprite.SetLifeTime(0.0f);
    sprite.SetVisible(row.visible);
    sprite.SetRotationAngle(0.0f);
    sprite.SetScale(row.scaleX, row.scaleY);
    sprite.SetCenter(0.0f, 0.0f);
    sprite.SetZOrder(row.z);
}

// No inertia: contacts never turn the body.
void AddRigidBody(const SpriteRow& row, Zorvex::Sprite& sprite)
{
    // The centre is set to the origin again here, matching the centre of mass given at the origin
    // below.
    sprite.SetCenter(0.0f, 0.0f);
    sprite.AddPhysicalProperties(Physics2D::MassProperties(row.mass, 0.0f, Math::Point2D(0.0f, 0.0f)),
                                 kEulerIntegrator);
    sprite.SetVelocity(Math::Vector2D(row.velocityX, row.velocityY));
    sprite.SetAngularVelocity(0.0f);
}

Math::Color ToColor(const ParticleRow::Rgba& color)
{
    return Math::Color(color.r, color.g, color.b, color.a);
}

Math::Vector2D ToVector(const ParticleRow::Scale& scale)
{
    return Math::Vector2D(scale.x, scale.y);
}

// The system, sharing the point emitter made for it.
Zorvex::ParticleSystem* MakeParticleSystem(const ParticleRow& row)
{
    // The emitter sits at the row's emitter point and emits between the row's minimum and maximum
    // direction, in degrees.
    const Core::SmartPointer<Zorvex::ParticleEmitter> emitter(
        QEL_NEW Zorvex::PointEmitter(Math::Point2D(row.emitterX, row.emitterY), row.directionDegrees.minimum,
                                     row.directionDegrees.maximum));
    auto* system =
        QEL_NEW Zorvex::ParticleSystem(GameDirectory() + "\\Resources\\ParticleSystems\\" + Core::String(row.texture),
                                       row.particleCount, row.size, Math::Vector2D(row.gravityX, row.gravityY));
    // The system takes the emitter's smart pointer, so it and the local handle share the one
    // emitter.
    system->SetEmitter(emitter);
    return system;
}

void SetParticlePlacement(const ParticleRow& row, Zorvex::ParticleSystem& system)
{
    system.SetName(Core::String(row.name));
    system.SetLifeTime(row.lifetime);
    system.SetZOrder(row.z);
    system.SetPosition(row.x, row.y);
    system.SetRotationAngle(row.rotation);
    system.SetScale(row.scale.x, row.scale.y);
    system.SetCenter(0.0f, 0.0f);
    system.SetVisible(row.visible);
}

void SetParticleLooks(const ParticleRow& row, Zorvex::ParticleSystem& system)
{
    system.SetRecycleParticles(row.recycle);
    system.SetEmissionRate(row.emissionRate.minimum, row.emissionRate.maximum);
    system.SetSrcBlendFactor(row.sourceBlend);
    system.SetDstBlendFactor(row.destinationBlend);
    // Start and end colours each take the row's two entries as one pair; the scales below do the
    // same.
    system.SetParticleStartingColor(ToColor(row.startColors[0]), ToColor(row.startColors[1]));
    system.SetParticleEndingColor(ToColor(row.endColors[0]), ToColor(row.endColors[1]));
    system.SetParticleLifeTime(row.particleLifetime.minimum, row.particleLifetime.maximum);
    system.SetParticleSpeed(row.particleSpeed.minimum, row.particleSpeed.maximum);
    // Without a rotation speed in the row the call is skipped, and the system keeps whatever
    // rotation speed it has.
    if (row.rotationSpeed.has_value()) {
        system.SetParticleRotationSpeed(row.rotationSpeed->minimum, row.rotationSpeed->maximum);
    }
    system.SetParticleDirection(row.directionMode);
    system.SetParticleStartingScale(ToVector(row.startScales[0]), ToVector(row.startScales[1]));
    system.SetParticleEndingScale(ToVector(row.endScales[0]), ToVector(row.endScales[1]));
}

} // namespace

Core::String GameDirectory()
{
    Zorvex::Game* game = Zorvex::GetGame();
    // An empty string without a game, so paths then begin with the folder part.
    return game != nullptr ? game->GetDirectory() : Core::String();
}

Zorvex::Sprite* MakeSpriteOfClass(std::string_view className, const Zorvex::Sprite::Animations& animations)
{
    for (const auto& [name, make] : kSpriteClasses) {
        // Compares whole names: "Sprite" does not match "Zorvex::Sprite".
        if (name == className) {
            return make(animations);
        }
    }
    return nullptr;
}

Zorvex::Sprite* BuildSprite(const SpriteRow& row, Zorvex::Layer& layer, bool hud, Collision2D::CollisionActor* actor)
{
    // The animations are cut before the lookup, so a row with an unknown class still builds them;
    // they are dropped with the temporary when null is returned.
    Zorvex::Sprite* sprite = MakeSpriteOfClass(row.className, MakeAnimations(row));
    if (sprite == nullptr) {
        return nullptr;
    }
    // Asked once, so the collision body and the rigid body follow the same answer.
    const bool bodies = BuildsBodies();
    // kNoCollision rows get no collision body even on the host.
    if (bodies && row.collisionType != SpriteRow::kNoCollision) {
        AddCollisionBody(row, *sprite, layer, actor);
    }
    sprite->SetName(Core::String(row.name));
    // The actor number is recorded on every sprite, even on a client, which builds no body.
    sprite->SetCollisionActorIndex(row.actor);
    SetPlayback(row, *sprite);
    SetPlacement(row, *sprite);
    // The rigid body is added last, after position and scale are set.
    if (bodies && row.physics) {
        AddRigidBody(row, *sprite);
    }
    // HUD is only ever switched on; a non-HUD sprite keeps the class's default.
    if (hud) {
        sprite->SetHUDObject(true);
    }
    layer.AddGameObject(sprite, false, nullptr);
    return sprite;
}

Zorvex::Sound* BuildSound(const SoundRow& row, Zorvex::Layer& layer)
{
    const Core::String path = GameDirectory() + "\\Resources\\Sounds\\" + Core::String(row.file);
    // Placed at the listener with default intensity; only looping comes from the row.
    auto* sound = QEL_NEW Zorvex::Sound(path, Zorvex::Sound::kAtListener, Zorvex::Sound::kDefaultIntensity, row.looping,
                                        0.0f, false);
    sound->SetName(Core::String(row.name));
    sound->SetPosition(0.0f, 0.0f);
    sound->SetVolume(1.0f);
    sound->SetPitch(1.0f);
    sound->SetLifeTime(0.0f);
    layer.AddGameObject(sound, false, nullptr);
    return sound;
}

Zorvex::ParticleSystem* BuildParticleSystem(const ParticleRow& row, Zorvex::Layer& layer)
{
    Zorvex::ParticleSystem* system = MakeParticleSystem(row);
    SetParticlePlacement(row, *system);
    SetParticleLooks(row, *system);
    system->SetUseLocalCoordinates(row.localCoordinates);
    // Warmed up by the row's value before the system joins the layer.
    system->WarmUp(row.warmUp);
    layer.AddGameObject(system, false, nullptr);
    return system;
}

Zorvex::Text* BuildText(const TextRow& row, Zorvex::Layer& layer, bool hud)
{
    // The font path names the GameFont folder and file base, with no extension.
    auto* text = QEL_NEW Zorvex::Text(Core::String(row.text), GameDirectory() + "\\Resources\\Fonts\\GameFont\\GameFont");
    text->SetName(Core::String(row.name));
    text->SetPosition(row.x, row.y);
    text->SetLifeTime(0.0f);
    text->SetVisible(row.visible);
    text->SetRotationAngle(0.0f);
    // One row scale is used for both axes.
    text->SetScale(row.scale, row.scale);
    text->SetCenter(0.0f, 0.0f);
    text->SetOpacity(row.opacity);
    text->SetZOrder(row.z);
    if (hud) {
        text->SetHUDObject(true);
    }
    layer.AddGameObject(text, false, nullptr);
    return text;
}
