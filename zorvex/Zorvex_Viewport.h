#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Color.h"
#include "core/Math_Point2D.h"
#include "engine/Engine_Viewport.h"
#include "zorvex/Zorvex_CameraLink.h"

#include <cstdint>

struct luaL_Reg;

namespace Engine {
class Node;
}

namespace Zorvex {

class Camera;

// One screen rectangle of a level and the camera that looks into it: rendering the
// viewport draws the game's whole scene graph through the camera into the
// rectangle (window pixels from the bottom-left corner), cleared to the clear
// colour and with the background image, when there is one, behind the scene.
//
// The camera is held weakly: once it leaves the world or is destroyed, GetCamera
// gives null and Render draws nothing.
class Viewport : public Core::Object {
public:
    // 800 x 600 at (0, 0), as the class registry makes it.
    Viewport();
    // A negative width or height becomes 0.
    Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // Script construction: exactly four integer arguments x, y, width, height; any
    // other count gives 800 x 600 at (0, 0).
    explicit Viewport(lua_State* state);

    const char* GetScriptClassName() const override { return "Viewport"; }
    // Name, camera reference, rectangle, clear colour, the name of the game's current
    // level and the background's file name (empty without a background).
    void Save(Core::File& file) override;
    // The background is loaded again from the game directory's
    // "\Resources\Viewports Backgrounds\<saved level name>\<file name>". The names
    // read are cut after their last '\' or '/', and a name ".." counts as empty, so
    // a saved game cannot point outside that folder; an empty file name leaves the
    // viewport without a background.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Viewport"; }
    std::uint32_t GetSize() const override { return sizeof(Viewport); }

    // Negative sizes become 0.
    void Set(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void Get(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const;
    void SetWidth(std::int32_t width);
    void SetHeight(std::int32_t height);
    std::int32_t GetWidth() const { return viewport_->width; }
    std::int32_t GetHeight() const { return viewport_->height; }
    // Coordinates are truncated toward zero.
    void SetPosition(const Math::Point2D& position) { SetPosition(position.x, position.y); }
    void SetPosition(float x, float y);
    void SetPositionX(float x);
    void SetPositionY(float y);
    Math::Point2D GetPosition() const;
    std::int32_t GetPositionX() const { return viewport_->x; }
    std::int32_t GetPositionY() const { return viewport_->y; }

    void SetClearColor(const Math::Color& color) { viewport_->SetClearColor(color); }
    const Math::Color& GetClearColor() const { return viewport_->GetClearColor(); }
    // An engine path; a file that cannot be loaded shows the texture cache's test
    // pattern.
    void SetBackground(const Core::String& path);
    const Core::String& GetBackground() const { return background_; }
    void SetName(const Core::String& name) { name_ = name; }
    const Core::String& GetName() const { return name_; }

    // Null clears the camera.
    void SetCamera(Camera* camera);
    // Null when none is set or the camera is gone.
    Camera* GetCamera() const;
    // True when the node's world bounding box is not wholly outside what the camera
    // sees in this viewport's width and height; false without a camera.
    bool Sees(Engine::Node& node) const;

    // Draws the scene through the camera into the rectangle; nothing without a
    // camera or a game. dt is not used.
    void Render(float dt);

    const Core::SmartPointer<Engine::Viewport>& GetEngineViewport() const { return viewport_; }

    static const luaL_Reg* ScriptMethods();

private:
    Core::SmartPointer<Engine::Viewport> viewport_;
    Core::String name_;
    Core::String background_;
    Core::SmartPointer<CameraLink> camera_;
};

// The current level's viewport of that number; null without a game or a level, and
// for a number out of range.
Viewport* GetCurrentLevelViewport(std::int32_t index);

} // namespace Zorvex
