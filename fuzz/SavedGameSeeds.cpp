// Seeds: saved games as the game writes them, made without a game: an empty world
// with a level of no layer, and a level of two layers with a camera (the listener)
// and a game object, a HUD with its defaults and a physics world of one body; and that
// level with a form of two controls on the HUD.

#include "collision/Collision_Engine.h"
#include "core/Core_MemoryFile.h"
#include "fuzz/support/FuzzSeeds.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_SavedGame.h"

namespace SavedGameSeeds {

FuzzSeeds::Bytes Written(Zorvex::Level* level, Physics2D::PhysicsEngine* physics, GUI::HUD& hud)
{
    std::vector<Collision2D::CollisionActor*> actors;
    Collision2D::CollisionEngine collision;
    Zorvex::SavedGame saved(actors, collision, hud);
    saved.level = level;
    saved.physicsEngine = physics;
    saved.frameDuration = 16.0;
    saved.resolutionWidth = 800;
    saved.resolutionHeight = 600;
    saved.title = "Quivala";
    saved.objectIdCounter = 2;
    saved.usesGameContacts = true;
    saved.contactDataIsGame = true;
    saved.randomState = 12345;
    Core::MemoryFile stream;
    saved.Write(stream);
    level->Unload();
    hud.Clear();
    return FuzzSeeds::Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
}

Zorvex::Level* LevelWithObjects()
{
    auto* level = QEL_NEW Zorvex::Level();
    auto* near = QEL_NEW Zorvex::Layer(0.0f);
    auto* far = QEL_NEW Zorvex::Layer(500.0f);
    level->AddLayer(near);
    level->AddLayer(far);
    auto* camera = QEL_NEW Zorvex::Camera(45.0f);
    camera->SetName("camera0");
    camera->MakeActiveListener();
    far->AddGameObject(camera);
    auto* object = QEL_NEW Zorvex::GameObject();
    object->SetName("ship");
    object->SetPosition(10.0f, 20.0f);
    near->AddGameObject(object);
    near->Update(0.0f);
    far->Update(0.0f);
    return level;
}

Physics2D::PhysicsEngine* WorldOfOneBody()
{
    auto* physics = QEL_NEW Physics2D::PhysicsEngine();
    physics->AddRigidBody(QEL_NEW Physics2D::RigidBody());
    return physics;
}

// A form at (50, 40) holding two controls, updated once.
void AddForm(GUI::HUD& hud)
{
    Core::SmartPointer<GUI::Form> form(new (__FILE__, __LINE__) GUI::Form());
    form->SetPosition(50.0f, 40.0f);
    hud.AddForm(form.Get());
    form->AddControl(new (__FILE__, __LINE__) GUI::Control({5.0f, 5.0f}, {20.0f, 20.0f}));
    form->AddControl(new (__FILE__, __LINE__) GUI::Control({30.0f, 5.0f}, {20.0f, 20.0f}));
    hud.Update(1.0f / 60.0f);
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    // The records hold object ids: restarted, the seeds do not hang on the targets made before.
    Zorvex::GameObject::ResetObjectIdCounter();
    GUI::HUD hud;
    std::vector<FuzzSeeds::Seed> seeds{
        {"empty", Written(QEL_NEW Zorvex::Level(), QEL_NEW Physics2D::PhysicsEngine(), hud)},
        {"level", Written(LevelWithObjects(), WorldOfOneBody(), hud)},
    };
    AddForm(hud);
    seeds.push_back({"form", Written(LevelWithObjects(), WorldOfOneBody(), hud)});
    return seeds;
}

} // namespace SavedGameSeeds

QUIVALA_FUZZ_SEEDS(saved_game, SavedGameSeeds::MakeSeeds)
QUIVALA_FUZZ_SEEDS(live_saved_game, SavedGameSeeds::MakeSeeds)
