// Seeds: one object of every registered class as made by the registry, the sample
// physics world, a small scene graph, game objects with content (an animated
// sprite showing its collision display, a text, an emitting particle system), a
// level whose viewport shows a camera of its layer, a control tree, and the Game
// level's playing objects in a layer, each written through an object stream.

#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "engine/Engine_TransformationGroup.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/SampleWorld.h"
#include "game/RVN_Bullet.h"
#include "game/RVN_Emitter.h"
#include "game/RVN_FeverSweeper.h"
#include "game/RVN_HighScore.h"
#include "game/RVN_LifeCounter.h"
#include "game/RVN_Mastermind.h"
#include "game/RVN_MorphingOne.h"
#include "gui/Gui_Control.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_LineEmitter.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Text.h"
#include "zorvex/Zorvex_Viewport.h"

#include <algorithm>
#include <string>
#include <utility>

namespace ObjectStreamSeeds {

FuzzSeeds::Bytes Written(Core::Object* object)
{
    const Core::SmartPointer<Core::Object> held(object);
    Core::MemoryFile stream;
    stream.WriteObject(object);
    return {stream.GetData(), stream.GetData() + stream.GetSize()};
}

// The seed of the object that make builds. Object ids restart first, so that a seed's
// bytes do not hang on the seeds made before it (nor on which classes are registered).
template <class Make>
FuzzSeeds::Seed MakeSeed(std::string name, Make make)
{
    Zorvex::GameObject::ResetObjectIdCounter();
    return {std::move(name), Written(make())};
}

// A group holding a node and a transformation group that holds another node.
Core::Object* MakeScene()
{
    auto* root = new (__FILE__, __LINE__) Engine::Group();
    Core::SmartPointer<Engine::TransformationGroup> inner(new (__FILE__, __LINE__) Engine::TransformationGroup());
    inner->AddChild(new (__FILE__, __LINE__) Engine::Node());
    root->AddChild(new (__FILE__, __LINE__) Engine::Node());
    root->AddChild(inner);
    return root;
}

// A sprite of two animations (no image: the seeds are made without a renderer) with
// its playback state and collision display set.
Core::Object* MakeSprite()
{
    const Zorvex::Sprite::Animations animations{
        new (__FILE__, __LINE__) Zorvex::SpriteAnimation("walk.png", 4, 2, std::vector<float>{0.1f, 0.2f, 0.3f}),
        new (__FILE__, __LINE__) Zorvex::SpriteAnimation("idle.png", 1, 1, 1, 0.5f)};
    auto* sprite = new (__FILE__, __LINE__) Zorvex::Sprite(animations);
    sprite->SetName("dot");
    sprite->Play(true);
    sprite->SetCurrentAnimationIndex(1, true);
    sprite->SetFlipVertical(true);
    sprite->SetCollisionActorIndex(0);
    sprite->SetVisibleCollisionData(true);
    return sprite;
}

// A level of one layer holding a camera and a sprite mounted on it, and one viewport
// showing the camera.
Core::Object* MakeLevel()
{
    auto* level = new (__FILE__, __LINE__) Zorvex::Level();
    const Core::SmartPointer<Zorvex::Layer> layer(new (__FILE__, __LINE__) Zorvex::Layer());
    layer->SetName("layer2");
    const Core::SmartPointer<Zorvex::Camera> camera(new (__FILE__, __LINE__) Zorvex::Camera(45.0f));
    camera->SetName("camera0");
    const Core::SmartPointer<Zorvex::GameObject> mounted(static_cast<Zorvex::Sprite*>(MakeSprite()));
    camera->Mount(mounted.Get());
    layer->AddGameObject(camera.Get());
    layer->AddGameObject(mounted.Get());
    level->AddLayer(layer.Get());
    const Core::SmartPointer<Zorvex::Viewport> viewport(new (__FILE__, __LINE__) Zorvex::Viewport(0, 0, 800, 600));
    viewport->SetCamera(camera.Get());
    level->AddViewport(viewport.Get());
    return level;
}

// A control holding two children, one of them with a child of its own.
Core::Object* MakeControls()
{
    auto* root = new (__FILE__, __LINE__) GUI::Control({10.0f, 10.0f}, {200.0f, 100.0f});
    Core::SmartPointer<GUI::Control> inner(new (__FILE__, __LINE__) GUI::Control({5.0f, 5.0f}, {50.0f, 50.0f}));
    inner->AddControl(new (__FILE__, __LINE__) GUI::Control({1.0f, 1.0f}, {10.0f, 10.0f}));
    root->AddControl(inner.Get());
    root->AddControl(new (__FILE__, __LINE__) GUI::Control({60.0f, 5.0f}, {50.0f, 50.0f}));
    return root;
}

// A particle system in world coordinates that has emitted from a line emitter, with
// live and dead particles.
Core::Object* MakeParticles()
{
    const Core::SmartPointer<Zorvex::ParticleEmitter> line(
        new (__FILE__, __LINE__) Zorvex::LineEmitter(Math::Point2D(0.0f, 0.0f), Math::Point2D(10.0f, 0.0f)));
    auto* system = new (__FILE__, __LINE__)
        Zorvex::ParticleSystem("\\Resources\\ParticleSystems\\spark.png", 4, 64.0f, line, Math::Vector2D(0.0f, -9.8f));
    system->SetUseLocalCoordinates(false);
    system->SetParticleSpeed(1.0f, 3.0f);
    system->SetParticleLifeTime(0.02f, 0.1f);
    system->SetEmissionRate(100.0f, 300.0f);
    system->WarmUp(0.05f);
    return system;
}

// One sprite of the Game level's class T, from one animation, named and placed in
// the layer.
template <class T>
T& AddPlayingObject(Zorvex::Layer& layer, const char* name, const char* image, std::int32_t frames)
{
    const typename T::Animations animations{new (__FILE__, __LINE__) Zorvex::SpriteAnimation(
        image, frames, 1, std::vector<float>(static_cast<std::size_t>(frames), 1.0f))};
    const Core::SmartPointer<T> object(new (__FILE__, __LINE__) T(animations));
    object->SetName(name);
    layer.AddGameObject(object.Get());
    return *object;
}

// The Game level's director, player, bullet, emitter, fever bar and HUD panels in one
// layer, with their state machines and a few of their values away from the defaults.
Core::Object* MakePlayingObjects()
{
    auto* layer = new (__FILE__, __LINE__) Zorvex::Layer();
    layer->SetName("layer1");
    AddPlayingObject<Mastermind>(*layer, "mastermind", "MASTERMIND.png", 1).AddScore(1250);
    AddPlayingObject<MorphingOne>(*layer, "morphingone", "MORPHINGONE.png", 41).SetForm(MorphingOne::kCircle);
    AddPlayingObject<Bullet>(*layer, "slavedot", "DOT.png", 14).SetKind(Bullet::kCircle);
    Emitter& emitter = AddPlayingObject<Emitter>(*layer, "slaveemitter", "EMITTER.png", 35);
    emitter.SetActive(true);
    emitter.SetRemainingLife(180);
    emitter.SetFiringPattern(Emitter::kBurst);
    emitter.SetRandomKinds(true);
    AddPlayingObject<FeverSweeper>(*layer, "feversweeperup", "FEVERSWEEPER.png", 1);
    AddPlayingObject<HighScore>(*layer, "HighScoreHUD", "HIGHSCORE_BG.png", 1);
    AddPlayingObject<LifeCounter>(*layer, "LifeCounterHUD", "LIFE_BG.png", 1);
    return layer;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    std::vector<FuzzSeeds::Seed> seeds;
    for (const char* className : Core::ClassRegistry::Get().GetClassNames()) {
        std::string name(className);
        std::replace(name.begin(), name.end(), ':', '_');
        seeds.push_back(MakeSeed(name, [className] { return Core::CreateObject(className); }));
    }
    seeds.push_back(MakeSeed("sample-world", [] {
        auto* world = new (__FILE__, __LINE__) Physics2D::PhysicsEngine();
        FuzzSeeds::FillSampleWorld(*world);
        return world;
    }));
    seeds.push_back(MakeSeed("sample-scene", MakeScene));
    seeds.push_back(MakeSeed("sample-sprite", MakeSprite));
    seeds.push_back(MakeSeed("sample-text", [] {
        auto* text = new (__FILE__, __LINE__) Zorvex::Text("SCORE 0000", "\\Resources\\Fonts\\GameFont\\GameFont");
        text->SetHUDObject(true);
        return text;
    }));
    seeds.push_back(MakeSeed("sample-level", MakeLevel));
    seeds.push_back(MakeSeed("sample-controls", MakeControls));
    seeds.push_back(MakeSeed("sample-particles", MakeParticles));
    seeds.push_back(MakeSeed("sample-playing-objects", MakePlayingObjects));
    return seeds;
}

} // namespace ObjectStreamSeeds

QUIVALA_FUZZ_SEEDS(object_stream, ObjectStreamSeeds::MakeSeeds)
