/*
 * Tests for Zorvex cameras and viewports, run inside GameFixture. Cameras share one static
 * active-listener slot that construction, MakeActiveListener, destruction and RemoveFromWorld all
 * touch, so a test that fills it must empty it before it ends. Each camera hangs its own engine
 * camera under its node, and a viewport keeps a camera only while that camera stays in the world
 * and alive. Both types are also driven through Lua method tables and saved and loaded through
 * Core::MemoryFile. A viewport background is saved by file name only and rebuilt under the game's
 * backgrounds folder.
 */
#include "tests/zorvex/GameFixture.h"

#include "core/Core_MemoryFile.h"
#include "core/Math_Matrix4x4.h"
#include "engine/Engine_SceneGraph.h"
#include "input/Input_Keyboard.h"
#include "pal/PAL_Path.h"
#include "tests/support/ScriptTestSupport.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Viewport.h"

#include <lua.hpp>

namespace ZorvexTests {
namespace {

using Zorvex::Camera;
using Zorvex::Layer;
using Zorvex::Viewport;

class CameraTests : public GameFixture {};

TEST_F(CameraTests, TheFirstCameraListensUntilItLeavesTheWorld)
{
    // The slot must start empty, because a camera built while it is empty takes it; otherwise the
    // listener checks below would fail.
    ASSERT_EQ(Camera::GetActiveListener(), nullptr);
    Core::SmartPointer<Layer> layer(QEL_NEW Layer(0.0f));
    // The test never releases `first`; it leaves only through Destroy and the layer's Update.
    auto* first = QEL_NEW Camera(45.0f);
    Core::SmartPointer<Camera> second(QEL_NEW Camera(30.0f));
    layer->AddGameObject(first);
    EXPECT_TRUE(first->IsActiveListener());
    // `second` was built while `first` held the slot, so it does not listen, yet its FOV has
    // already reached its engine camera.
    EXPECT_FALSE(second->IsActiveListener());
    EXPECT_EQ(second->GetEngineCamera()->GetFOV(), 30.0f);

    first->Destroy();
    // The slot is checked only after the layer's Update, the step that takes the destroyed camera
    // out of the world.
    layer->Update(0.1f);
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
    second->MakeActiveListener();
    EXPECT_TRUE(second->IsActiveListener());
    // Dropping the last smart pointer destroys `second`, and that must empty the slot as well.
    second = nullptr;
    EXPECT_EQ(Camera::GetActiveListener(), nullptr) << "a destroyed camera no longer listens";
}

TEST_F(CameraTests, RemovalRunsOnce)
{
    Core::SmartPointer<Camera> camera(QEL_NEW Camera(45.0f));
    // No layer is needed here: RemoveFromWorld alone marks the camera destroyed and clears its
    // link's camera pointer.
    camera->RemoveFromWorld();
    EXPECT_TRUE(camera->IsDestroyed());
    EXPECT_EQ(camera->GetLink()->GetCamera(), nullptr);
    // A second call must do nothing, and in particular must not touch the listener slot.
    camera->RemoveFromWorld();
    Core::SmartPointer<Camera> other(QEL_NEW Camera(45.0f));
    // `other` listens only because it was built while the slot was empty.
    EXPECT_TRUE(other->IsActiveListener());
    camera = nullptr;
    EXPECT_TRUE(other->IsActiveListener()) << "the removed camera's destructor changes nothing";
}

TEST_F(CameraTests, ACloneKeepsTheFieldOfViewAndDoesNotListen)
{
    Core::SmartPointer<Camera> camera(QEL_NEW Camera(60.0f));
    // Clone returns a base pointer, hence the cast; the smart pointer holds the new object.
    Core::SmartPointer<Camera> clone(static_cast<Camera*>(camera->Clone()));
    EXPECT_FLOAT_EQ(clone->GetFOV(), 60.0f);
    EXPECT_FLOAT_EQ(clone->GetEngineCamera()->GetFOV(), 60.0f);
    EXPECT_FALSE(clone->IsActiveListener());
    // The clone gets its own engine camera as child 0 of its own node instead of sharing the
    // source's.
    EXPECT_NE(clone->GetEngineCamera(), camera->GetEngineCamera());
    EXPECT_EQ(clone->GetNode()->GetChild(0), clone->GetEngineCamera());
}

TEST_F(CameraTests, SaveAndLoadKeepTheFieldOfView)
{
    Core::SmartPointer<Camera> camera(QEL_NEW Camera(60.0f));
    camera->SetName("camera0");
    Core::MemoryFile file;
    file.WriteObject(camera);
    Core::SmartPointer<Camera> loaded;
    // A remaining size of 0 shows that the load read exactly the bytes the write produced, with
    // the class, the name and the FOV.
    ASSERT_TRUE(file.ReadObject(loaded));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded->GetName(), Core::String("camera0"));
    EXPECT_FLOAT_EQ(loaded->GetEngineCamera()->GetFOV(), 60.0f);

    Core::MemoryFile listener;
    // Records which camera listens: `camera`, since it was built while nothing listened.
    Camera::WriteActiveListener(listener);
    camera->RemoveFromWorld();
    // After the removal empties the slot, the saved listener is restored, and the next lines check
    // it by its name.
    Camera::ReadActiveListener(listener);
    EXPECT_NE(Camera::GetActiveListener(), nullptr);
    EXPECT_EQ(Camera::GetActiveListener()->GetName(), Core::String("camera0"));
    // Empties the slot again, because other tests assert that nothing listens when they start.
    Camera::GetActiveListener()->RemoveFromWorld();
}

// The translation part of the camera node's transform.
Math::Vector3D NodePosition(const Camera& camera)
{
    return Math::TransformPoint(camera.GetNode()->GetTransform(), Math::Vector3D());
}

// Makes the main keyboard report only `keyCode` as held for the current frame.
void HoldKey(std::int32_t keyCode)
{
    Input::ButtonState held;
    // One Advance(true) gives the fresh state a down reading for this frame.
    held.Advance(true);
    Input::GetMainKeyboard()->SetFrameEvents({Input::GetVirtualKey(keyCode)}, {held});
}

TEST_F(CameraTests, FreeLookMovesAlongTheViewAndRGoesHome)
{
    Core::SmartPointer<Camera> camera(QEL_NEW Camera(45.0f));
    // KEY_A plus the letter offset yields R's code, given that letter codes run in order from A; R
    // sends the camera home first.
    HoldKey(Input::KEY_A + ('R' - 'A'));
    camera->UpdateFromKeyboard();
    HoldKey(Input::KEY_UP);
    // Ten updates with up held must add up to a move of exactly 40 along -z, with no drift in x or
    // y.
    for (int i = 0; i < 10; ++i) {
        camera->UpdateFromKeyboard();
    }
    const Math::Vector3D moved = NodePosition(*camera);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, -40.0f, 1e-4f);

    // Pressing R again must bring the node back to z = 0.
    HoldKey(Input::KEY_A + ('R' - 'A'));
    camera->UpdateFromKeyboard();
    const Math::Vector3D home = NodePosition(*camera);
    EXPECT_NEAR(home.z, 0.0f, 1e-6f);
    // Clears the held key so that it does not carry into later tests.
    Input::GetMainKeyboard()->Clear();
}

TEST_F(CameraTests, ScriptMethodsReachTheCamera)
{
    lua_State* state = ScriptTest::NewState();
    ScriptTest::RegisterMethods(state, "Camera", Camera::ScriptMethods());
    // The Lua constructor reads the FOV from the stack, here 70; after lua_settop empties the
    // stack, the next camera falls back to 45.
    lua_pushnumber(state, 70.0);
    Core::SmartPointer<Camera> camera(QEL_NEW Camera(state));
    lua_settop(state, 0);
    EXPECT_FLOAT_EQ(camera->GetFOV(), 70.0f);
    Core::SmartPointer<Camera> byDefault(QEL_NEW Camera(state));
    EXPECT_FLOAT_EQ(byDefault->GetFOV(), 45.0f);

    // Pushes the camera as a Lua object so that the script's method calls reach the registered
    // Camera table.
    camera->PushToScript(state);
    lua_setglobal(state, "camera");
    // On a nonzero result the chunk raised an error, and its message, left on the stack top, is
    // printed with the failure.
    ASSERT_EQ(luaL_dostring(state, R"(
        camera:SetFOV(50)
        fov = camera:GetFOV()
        camera:MakeActiveListener()
        listening = camera:IsActiveListener() and 1 or 0
        copy = camera:Clone()
        copyFov = copy:GetFOV()
    )"), 0) << lua_tostring(state, -1);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "fov"), 50.0);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "listening"), 1.0);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "copyFov"), 50.0);
    lua_getglobal(state, "copy");
    // Takes a reference to the clone made in the script before the state is closed.
    Core::SmartPointer<Camera> copy(Lua::ToObject<Camera>(state, -1));
    EXPECT_NE(copy.Get(), nullptr);
    lua_close(state);
}

class ViewportTests : public GameFixture {};

TEST_F(ViewportTests, SizesStayNonNegativeAndPositionsTruncate)
{
    // Width -5 is stored as 0 while height 30 is kept, so sizes are clamped at zero.
    Viewport viewport(10, 20, -5, 30);
    EXPECT_EQ(viewport.GetWidth(), 0);
    EXPECT_EQ(viewport.GetHeight(), 30);
    // Float positions truncate toward zero: 12.9 gives 12 and -3.7 gives -3, not -4.
    viewport.SetPosition(12.9f, -3.7f);
    EXPECT_EQ(viewport.GetPositionX(), 12);
    EXPECT_EQ(viewport.GetPositionY(), -3);
    // Set applies the same clamp, so height -4 reads back as 0.
    viewport.Set(1, 2, 3, -4);
    std::int32_t rectangle[4] = {};
    viewport.Get(rectangle[0], rectangle[1], rectangle[2], rectangle[3]);
    EXPECT_EQ(rectangle[2], 3);
    EXPECT_EQ(rectangle[3], 0);
    viewport.SetHeight(-1);
    EXPECT_EQ(viewport.GetHeight(), 0);
}

TEST_F(ViewportTests, TheCameraIsForgottenWhenItGoes)
{
    Core::SmartPointer<Viewport> viewport(QEL_NEW Viewport());
    Core::SmartPointer<Layer> layer(QEL_NEW Layer(0.0f));
    auto* camera = QEL_NEW Camera(45.0f);
    layer->AddGameObject(camera);
    viewport->SetCamera(camera);
    EXPECT_EQ(viewport->GetCamera(), camera);
    camera->Destroy();
    // Once the layer's Update has taken the destroyed camera out of the world, the viewport
    // reports no camera.
    layer->Update(0.1f);
    EXPECT_EQ(viewport->GetCamera(), nullptr) << "the camera left the world";

    {
        // This camera is never put in a layer; leaving the scope releases it, and the viewport
        // must drop it too.
        Core::SmartPointer<Camera> dying(QEL_NEW Camera(45.0f));
        viewport->SetCamera(dying.Get());
    }
    EXPECT_EQ(viewport->GetCamera(), nullptr) << "the camera was destroyed";
    // Rendering must still run with no camera set.
    viewport->Render(0.0f);
    viewport->SetCamera(nullptr);
    EXPECT_EQ(viewport->GetCamera(), nullptr);
}

TEST_F(ViewportTests, ABackgroundIsSavedByFileNameAndLoadedFromTheLevelFolder)
{
    Core::SmartPointer<Viewport> viewport(QEL_NEW Viewport(5, 6, 70, 80));
    viewport->SetName("main");
    viewport->SetClearColor(Math::Color(0.25f, 0.5f, 0.75f, 1.0f));
    // Only the file name is saved, and the folders in this path are lost, as the expected load
    // path shows.
    viewport->SetBackground("\\Somewhere\\Else\\sky.png");
    Core::MemoryFile file;
    file.WriteObject(viewport);

    Core::SmartPointer<Viewport> loaded;
    ASSERT_TRUE(file.ReadObject(loaded));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded->GetName(), Core::String("main"));
    EXPECT_EQ(loaded->GetPositionY(), 6);
    EXPECT_EQ(loaded->GetHeight(), 80);
    EXPECT_FLOAT_EQ(loaded->GetClearColor().g, 0.5f);
    EXPECT_EQ(loaded->GetCamera(), nullptr);
    // The game has no current level, so the saved level name is empty.
    EXPECT_EQ(loaded->GetBackground(),
              GetGame().GetDirectory() + "\\Resources\\Viewports Backgrounds\\\\sky.png");
    EXPECT_TRUE(loaded->GetEngineViewport()->GetBackground());
}

// A viewport record as a saved game holds it, with the level and background names given.
void WriteViewportRecord(Core::MemoryFile& file, const char* levelName, const char* background)
{
    // Writes the fields in the order Viewport::Load reads them: a string, a null object, position
    // 0,0, size 8 by 8, a default colour, then the level and background names.
    file << Core::String("v");
    file.WriteObject(static_cast<Core::Object*>(nullptr));
    file << std::int32_t{0} << std::int32_t{0} << std::int32_t{8} << std::int32_t{8} << Math::Color()
         << Core::String(levelName) << Core::String(background);
}

TEST_F(ViewportTests, SavedNamesCannotLeadOutOfTheBackgroundsFolder)
{
    const Core::String folder = GetGame().GetDirectory() + "\\Resources\\Viewports Backgrounds\\";
    struct Case {
        const char* level;
        const char* background;
        Core::String expected;
    };
    // A plain pair gives folder, level and file. A level of "..\\.." is dropped and a background
    // keeps only its last name, so it lands in the folder itself. "/" splits names too, so
    // "../sky.png" keeps sky.png. Names with no file part ("..", "dir\\", empty) give an empty
    // background.
    const Case cases[] = {
        {"castle", "sky.png", folder + "castle\\sky.png"},
        {"..\\..", "..\\..\\etc\\passwd", folder + "\\passwd"},
        {"castle", "../sky.png", folder + "castle\\sky.png"},
        {"castle", "..", ""},
        {"castle", "dir\\", ""},
        {"castle", "", ""},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        WriteViewportRecord(file, c.level, c.background);
        // Each case loads into a fresh viewport, so nothing carries over between cases.
        Viewport viewport;
        viewport.Load(file);
        EXPECT_FALSE(file.HasError());
        EXPECT_EQ(viewport.GetBackground(), c.expected) << c.level << " / " << c.background;
    }
}

TEST_F(ViewportTests, ScriptMethodsReadTheirArguments)
{
    lua_State* state = ScriptTest::NewState();
    ScriptTest::DefineValueConstructors(state);
    ScriptTest::RegisterMethods(state, "Viewport", Viewport::ScriptMethods());
    ScriptTest::RegisterMethods(state, "Camera", Camera::ScriptMethods());
    // Pushes 10, 20, 30 and 40 as x, y, width and height for the Lua constructor.
    for (int i = 1; i <= 4; ++i) {
        lua_pushnumber(state, i * 10);
    }
    Core::SmartPointer<Viewport> viewport(QEL_NEW Viewport(state));
    lua_settop(state, 0);
    EXPECT_EQ(viewport->GetPositionX(), 10);
    EXPECT_EQ(viewport->GetHeight(), 40);
    // With one argument the constructor does not take a rectangle and keeps its default size of
    // 800 by 600.
    lua_pushnumber(state, 1);
    Core::SmartPointer<Viewport> byDefault(QEL_NEW Viewport(state));
    lua_settop(state, 0);
    EXPECT_EQ(byDefault->GetWidth(), 800);
    EXPECT_EQ(byDefault->GetHeight(), 600);

    Core::SmartPointer<Camera> camera(QEL_NEW Camera(45.0f));
    viewport->PushToScript(state);
    lua_setglobal(state, "viewport");
    camera->PushToScript(state);
    lua_setglobal(state, "camera");
    // Set with three arguments changes nothing, so the width stays 30. SetPosition truncates 7.9
    // to 7 and -2.5 to -2 and also accepts an X/Y table. SetCamera given a viewport leaves no
    // camera. GetCamera returns the real camera, so SetFOV(33) reaches it.
    ASSERT_EQ(luaL_dostring(state, R"(
        viewport:Set(1, 2, 3)
        unchanged = viewport:GetWidth()
        viewport:SetPosition(7.9, 8)
        local p = viewport:GetPosition()
        px, py = p.X, p.Y
        viewport:SetPosition({X = -2.5, Y = 4})
        qx = viewport:GetPositionX()
        viewport:SetCamera(viewport)
        noCamera = viewport:GetCamera() == nil and 1 or 0
        viewport:SetCamera(camera)
        viewport:GetCamera():SetFOV(33)
        viewport:SetClearColor({R = 1, G = 0.5, B = 0, A = 1})
        green = viewport:GetClearColor().G
        viewport:SetName("left")
        x, y, w, h = viewport:Get()
    )"), 0) << lua_tostring(state, -1);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "unchanged"), 30.0) << "Set needs four arguments";
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "px"), 7.0);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "py"), 8.0);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "qx"), -2.0);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "noCamera"), 1.0) << "a viewport is no camera";
    EXPECT_FLOAT_EQ(camera->GetFOV(), 33.0f);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "green"), 0.5);
    EXPECT_EQ(viewport->GetName(), Core::String("left"));
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "w"), 30.0);
    // A string where an integer is needed must make the chunk fail.
    EXPECT_NE(luaL_dostring(state, "viewport:SetWidth('wide')"), 0) << "a string is no integer";
    lua_close(state);
}

} // namespace
} // namespace ZorvexTests
