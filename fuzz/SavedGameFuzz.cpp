// Saved games (Zorvex::SavedGame::Read) through Core::MemoryFile, read without a game
// into a collision world, an actor list and a HUD of their own: any bytes give the
// game written or a stream error. A game read whole is written again; then what was
// read is dropped as the game drops a failed load.

#include "collision/Collision_Engine.h"
#include "core/Core_MemoryFile.h"
#include "fuzz/support/PhysicsSettingsGuard.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_HUD.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_SavedGame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > UINT32_MAX) {
        return 0;
    }
    const FuzzSupport::PhysicsSettingsGuard settings;
    const std::int32_t objectIdCounter = Zorvex::GameObject::GetObjectIdCounter();
    const float zOrderCounter = GUI::GetZOrderCounter();
    const std::int32_t interpolation = Collision2D::CollisionEngine::GetMaximumInterpolationValue();
    {
        std::vector<Collision2D::CollisionActor*> actors;
        Collision2D::CollisionEngine collision;
        GUI::HUD hud;
        Zorvex::SavedGame saved(actors, collision, hud);
        {
            Core::MemoryFile stream(data, static_cast<std::uint32_t>(size));
            if (saved.Read(stream)) {
                Core::MemoryFile copy;
                saved.Write(copy);
            }
            saved.Drop();
        }
    }
    Zorvex::GameObject::SetObjectIdCounter(objectIdCounter);
    GUI::SetZOrderCounter(zOrderCounter);
    Collision2D::CollisionEngine::SetMaximumInterpolationValue(interpolation);
    return 0;
}
