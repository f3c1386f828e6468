#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Math_Frustum.h"
#include "engine/Engine_Camera.h"
#include "zorvex/Zorvex_CameraLink.h"
#include "zorvex/Zorvex_GameObject.h"

#include <cstdint>

struct luaL_Reg;

namespace Zorvex {

// The game object that carries an Engine::Camera: placing, turning or moving the
// object moves the view that viewports render through it.
//
// One camera at a time is the active listener, whose position the level hands to
// the sound listener every frame. The first camera built becomes it; a camera that
// leaves the world or is destroyed stops being it (and then none is). Viewports
// hold a camera only through its link (GetLink), which the camera empties at the
// same moment.
class Camera : public GameObject {
public:
    // Field of view in degrees; the engine camera sees from 0.1 to 10000 units.
    explicit Camera(float fieldOfView = 45.0f);
    // Script construction: the field of view from argument 1, 45 without one.
    explicit Camera(lua_State* state);
    // The copy never becomes the active listener; its engine camera is a clone.
    Camera(const Camera& source);
    ~Camera() override;

    const char* GetScriptClassName() const override { return "Camera"; }
    Core::Object* Clone() const override;
    // After the game object's record: one byte removed flag, float field of view.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Camera"; }
    std::uint32_t GetSize() const override { return sizeof(Camera); }
    // Once: stops being the active listener, empties the link, then leaves the world
    // as a game object does.
    void RemoveFromWorld() override;

    void SetFOV(float degrees);
    float GetFOV() const { return fieldOfView_; }
    // Fills the frustum for a viewport of width x height pixels; the renderer is not
    // touched.
    void SetupProjection(Math::Frustum& frustum, std::int32_t width, std::int32_t height) const;
    const Core::SmartPointer<Engine::Camera>& GetEngineCamera() const { return engineCamera_; }
    const Core::SmartPointer<CameraLink>& GetLink() const { return link_; }

    void MakeActiveListener();
    bool IsActiveListener() const { return GetActiveListener() == this; }
    // Null when no camera listens.
    static Camera* GetActiveListener();
    // The active listener as an object reference of the stream; reading takes the
    // camera read (or none) as the active listener. A camera that dies stops listening.
    static void WriteActiveListener(Core::File& file);
    static void ReadActiveListener(Core::File& file);

    // One step of the keyboard free-look over the main keyboard: arrows move forward
    // and back and turn left and right, Q and A move up and down, Z and X left and
    // right, W and S pitch, C and V roll, R returns home. Every call moves 4 units and
    // turns 4 degrees per key down, not scaled by time. The position and orientation
    // are one state shared by every camera; the node takes them as its transform (a
    // turn shows one call later).
    void UpdateFromKeyboard();

    static const luaL_Reg* ScriptMethods();

private:
    // A new engine camera; the first camera becomes the active listener.
    void Initialize();
    void AttachEngineCamera();
    // The active listener is no longer this camera (nothing when another one listens).
    void StopListening();

    Core::SmartPointer<Engine::Camera> engineCamera_;
    float fieldOfView_;
    bool removedFromWorld_ = false;
    Core::SmartPointer<CameraLink> link_;
};

} // namespace Zorvex
