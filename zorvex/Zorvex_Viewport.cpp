/*
 * Wraps an engine viewport rectangle and a weak camera link, and renders the game's scene graph
 * through the camera into that rectangle. Width and height are clamped to zero or more on every
 * path that sets them. Save writes the rectangle together with only the file names of the current
 * level and the background. Load rebuilds the background path from the game directory and those
 * names, so the fields must be read in the order Save writes them.
 */
#include "zorvex/Zorvex_Viewport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Frustum.h"
#include "engine/Engine_SceneGraph.h"
#include "pal/PAL_Path.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"

#include <algorithm>

QEL_REGISTER_CLASS(Zorvex::Viewport, "Zorvex::Viewport")

namespace Zorvex {

namespace {

std::int32_t NotNegative(std::int32_t size)
{
    // Only sizes go through this; x and y may stay negative.
    return std::max(size, 0);
}

// The last part of a path ('\' or '/' separate); ".." is no name at all.
Core::String FileNamePart(const Core::String& path)
{
    const std::string name = PAL::GetFileNamePart(path.c_str());
    // Applied in Load to both the saved level name and the saved background file name.
    return name == ".." ? Core::String() : Core::String(name);
}

Core::String CurrentLevelName()
{
    const Game* game = GetGame();
    const Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    return level != nullptr ? level->GetName() : Core::String();
}

} // namespace

Viewport::Viewport() : Viewport(0, 0, 800, 600) {}

Viewport::Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    : viewport_(QEL_NEW Engine::Viewport(x, y, NotNegative(width), NotNegative(height)))
{
}

void Viewport::Set(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    viewport_->x = x;
    viewport_->y = y;
    viewport_->width = NotNegative(width);
    viewport_->height = NotNegative(height);
}

void Viewport::Get(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const
{
    x = viewport_->x;
    y = viewport_->y;
    width = viewport_->width;
    height = viewport_->height;
}

void Viewport::SetWidth(std::int32_t width)
{
    viewport_->width = NotNegative(width);
}

void Viewport::SetHeight(std::int32_t height)
{
    viewport_->height = NotNegative(height);
}

void Viewport::SetPosition(float x, float y)
{
    SetPositionX(x);
    SetPositionY(y);
}

void Viewport::SetPositionX(float x)
{
    // The cast truncates toward zero, e.g. -0.9 becomes 0 and 2.7 becomes 2.
    viewport_->x = static_cast<std::int32_t>(x);
}

void Viewport::SetPositionY(float y)
{
    viewport_->y = static_cast<std::int32_t>(y);
}

Math::Point2D Viewport::GetPosition() const
{
    return Math::Point2D(static_cast<float>(viewport_->x), static_cast<float>(viewport_->y));
}

void Viewport::SetBackground(const Core::String& path)
{
    background_ = path;
    viewport_->SetBackground(path);
}

void Viewport::SetCamera(Camera* camera)
{
    // Stores the link the camera hands out. GetCamera asks the link on each call, which is how a
    // gone camera shows up as null.
    camera_ = camera != nullptr ? camera->GetLink() : nullptr;
}

Camera* Viewport::GetCamera() const
{
    return camera_ ? camera_->GetCamera() : nullptr;
}

bool Viewport::Sees(Engine::Node& node) const
{
    const Camera* camera = GetCamera();
    if (camera == nullptr) {
        return false;
    }
    // By reference: a copy would read the box's planes, which the test does not use.
    const Math::BoundingBox& box = node.RecomputeWorldBoundingBox();
    // The frustum is requested on each call with the viewport's current width and height.
    const Math::Frustum& frustum = camera->GetEngineCamera()->GetViewFrustum(GetWidth(), GetHeight());
    // A box across a side of the view still shows.
    return !frustum.Excludes(box);
}

Viewport* GetCurrentLevelViewport(std::int32_t index)
{
    const Game* game = GetGame();
    const Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    // A negative index is refused here because converting it to uint32 would turn it into a large
    // number; any other range check is the level's.
    if (level == nullptr || index < 0) {
        return nullptr;
    }
    return level->GetViewport(static_cast<std::uint32_t>(index));
}

void Viewport::Render(float dt)
{
    const Camera* camera = GetCamera();
    const Game* game = GetGame();
    if (camera == nullptr || game == nullptr || game->GetSceneGraph() == nullptr) {
        return;
    }
    game->GetSceneGraph()->RenderView(camera->GetEngineCamera(), viewport_);
}

void Viewport::Save(Core::File& file)
{
    file << name_;
    // The camera goes through the file's object writer, so Load gets it back with
    // ReadObjectPointer.
    file.WriteObject(GetCamera());
    file << viewport_->x << viewport_->y << viewport_->width << viewport_->height << GetClearColor();
    // The level name is the game's current level at save time, not a field of the viewport; Load
    // uses it only to find the background folder.
    file << CurrentLevelName();
    // Only the background's last path part is saved, e.g. "a\b\sky.png" saves "sky.png".
    file << Core::String(PAL::GetFileNamePart(background_.c_str()));
}

void Viewport::Load(Core::File& file)
{
    file >> name_;
    Camera* camera = nullptr;
    file.ReadObjectPointer(camera);
    SetCamera(camera);
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Math::Color clearColor;
    Core::String levelName;
    Core::String backgroundName;
    // All values are read before any is applied, and the rectangle goes through Set, so negative
    // saved sizes are clamped.
    file >> x >> y >> width >> height >> clearColor >> levelName >> backgroundName;
    Set(x, y, width, height);
    SetClearColor(clearColor);
    const Core::String fileName = FileNamePart(backgroundName);
    // The rectangle and clear colour are already applied even after a read error; only the
    // background is skipped.
    if (file.HasError() || fileName.empty()) {
        return;
    }
    const Game* game = GetGame();
    const Core::String directory = game != nullptr ? game->GetDirectory() : Core::String();
    // E.g. level "Level1" and file "sky.png" give the game directory + "\Resources\Viewports
    // Backgrounds\Level1\sky.png". SetBackground also stores that full path in background_.
    SetBackground(directory + "\\Resources\\Viewports Backgrounds\\" + FileNamePart(levelName) + "\\" + fileName);
}

} // namespace Zorvex
