/*
 * Checks the script method tables. kListed gives each class's methods as scripts know them, and
 * ExpectedTables expands the shared rows into the 55 tables scripts see. The tests compare those
 * tables with GetScriptClasses, and ask a fresh Lua state with the classes installed whether each
 * metatable answers each name and rejects an unknown one. They also check that the subclass
 * aliases share their base's exact array. A last test checks that the framework's registered class
 * names create objects of the same name, and that two names create nothing.
 */
#include "tests/zorvex/GameFixture.h"

#include "core/Core_ClassRegistry.h"
#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_ScriptClasses.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ZorvexTests {
namespace {

using Names = std::vector<std::string>;

// The method lists of the scriptable classes as scripts know them. A name ending in
// '+' lists what a class adds to rows it shares with another.
struct Listed {
    const char* name;
    const char* methods;
};

// Rows named with a trailing '+' and the Emitter row are not tables of their own; ExpectedTables
// joins them into others.
const Listed kListed[] = {
    {"GameObject",
     "ObjectFunction AddManagedObject Mount GetMount UnMount GetMountsCount IsMounted GetMountSupport "
     "GetLayer SetName GetName GetID SetLifeTime GetLifeTime GetAge ResetAge SetVisible GetVisible Destroy "
     "IsDestroyed SetPosition SetPositionX SetPositionY GetPosition GetPositionX GetPositionY "
     "SetOldPosition SetZOrder GetZOrder SetRotationAngle SetOldRotationAngle GetRotationAngle "
     "SetDirection SetDirectionX SetDirectionY GetDirection GetDirectionX GetDirectionY SetScale SetScaleX "
     "SetScaleY GetScale GetScaleX GetScaleY SetCenter SetCenterX SetCenterY GetCenter GetCenterX "
     "GetCenterY SetModulationColor SetModulationR SetModulationG SetModulationB GetModulationColor "
     "GetModulationR GetModulationG GetModulationB SetOpacity GetOpacity AddCollision RemoveCollision "
     "ObjectInCollision GetCollisionId GetCollisionObject GetTileMapCollisionObject AddPhysicalProperties "
     "RemovePhysicalProperties SetMassProperties GetMassProperties GetCenterOfMass SetVelocity GetVelocity "
     "SetAngularVelocity GetAngularVelocity SetSpeed GetSpeed SetVelocityDirection GetVelocityDirection "
     "AddForce RemoveForce RemoveAllForces GetPhysicsId GetNetworkKeyboard GetNetworkMouse GetNetworkOwner "
     "ChangeNetworkOwner GetNumberOfCollidedSprites GetNumberOfCollidedCircles "
     "GetNumberOfCollidedLineSegments GetNumberOfCollidedTileMaps GetCollidedSprite GetCollidedTileMap "
     "IsCollidedWithSprite IsCollidedWithSpriteLineSegment IsCollidedWithSpriteCircle "
     "IsCollidedWithLineSegment IsCollidedWithCircle IsCollidedWithTileMap IsMyLineSegmentCollided "
     "IsMyCircleCollided GetTileMapNewEntries_UsingBoundingRectangle "
     "GetTileMapStaticEntries_UsingBoundingRectangle GetTileMapNewEntries_UsingHotSpot "
     "GetTileMapStaticEntries_UsingHotSpot GetCollidedCircleData GetCollidedLineSegmentData "
     "GetCollidedTileMapData GetCollidedSpriteData SetScript RunScript"},
    {"Level",
     "ObjectFunction AddManagedObject SetName GetName AddLayer GetLayersCount GetLayer AddViewport "
     "RemoveViewport GetViewportsCount GetViewport CreateJukeBox GetJukeBox SetClearBackBuffer "
     "GetClearBackBuffer SetClearColor GetClearColor GetGameObjects GetGameObjectsByName SetScript "
     "RunScript"},
    {"Layer",
     "SetName GetName SetZOrder GetZOrder SetScale GetScale SetRotation GetRotation GetIndex "
     "GetLayerCollision AddGameObject AddNetworkGameObject RemoveGameObject AddCollisionData "
     "ReadInformation_StaticCollision SetCollisionProperties GetCollisionId GetGameObjects "
     "GetGameObjectsCount SetVisibleCollisionData GetVisibleCollisionData SetCollisionDataColor "
     "GetCollisionDataColor SetVisibleLayerPartition GetVisibleLayerPartition SetLayerPartitionColor "
     "GetLayerPartitionColor"},
    {"Game",
     "ObjectFunction SetTitle GetTitle SetIcon GetIcon GetDirectory GetExecutableName "
     "GetExecutableNameNoExtension GetCurrentLevel GetCurrentLevelIndex GetLevelsCount GoToLevel "
     "GoToNextLevel GoToPreviousLevel GoToLastLevel GoToFirstLevel GoToStartingLevel RestartLevel Save "
     "Load GetCollisionEngine GetPhysicsEngine GetSoundEngine GetNetworkEngine GetSceneGraph "
     "SetMasterVolume GetMasterVolume GetResolutionWidth GetResolutionHeight AddCollisionAssets "
     "GetCollisionAssets NetworkStart NetworkShutdown HostNetworkGame JoinNetworkGame IsNetworkGame "
     "IsServer GetOnlineSessionsCount GetOnlineSession ReplayRecordingStart ReplayRecordingStop "
     "ReplayStart ReplayStop SetDesiredFrameRate LockFrameRate IsFrameRateLocked GetDesiredFrameRate "
     "GetCurrentFrameRate GetKeyboard GetMouse SetVSync IsVSync ToggleFullScreen IsFullScreen "
     "AutoToggleFullScreen Exit GetReplayFiles GetSavedGames SetOneWayCollision AddManagedObject"},
    {"JukeBox",
     "PlayMusic SetCurrentPlaylist StopMusic PauseMusic RewindMusic IsPlaying SetMusicVolume "
     "GetMusicVolume SetRepeat GetRepeat SetShuffle GetShuffle SetFadeTime GetFadeTime GetCurrentTrack "
     "NextTrack PreviousTrack"},
    {"Viewport",
     "GetWidth GetHeight Set Get SetWidth SetHeight SetPosition SetPositionX SetPositionY GetPosition "
     "GetPositionX GetPositionY SetClearColor GetClearColor SetCamera GetCamera SetName GetName "
     "SetBackground GetBackground"},
    {"SpriteAnimation",
     "SetName GetName GetFrameWidth GetFrameHeight GetFramesCount GetFrameDelay SetLoopStartingFrame "
     "GetLoopStartingFrame SetLoopEndingFrame GetLoopEndingFrame"},
    {"QelPlayer",
     "GetName IsLocal IsHost GetID GetPingTime"},
    {"QelGroup",
     "GetName GetID GetOwner AddPlayer RemovePlayer QueryPlayer GetSize"},
    {"QelNet",
     "AddBaseNetObject RemoveNetObjectsControlledBy CreateGroup DestroyGroup SendTextMessage "
     "SendTextMessageToPlayer SendDataMessage SendDataMessageToPlayer QueryPlayer QueryGroup "
     "GetSessionPlayers GetSessionPlayersNumber GetLocalPlayer GetBroadcastTimeOut"},
    {"QelBroadcast",
     "GetNetworkID GetHostName GetSessionMaxPlayers GetSessionPlayersNumber IsPasswordProtected"},
    {"MouseImp",
     "GetPosition GetPositionX GetPositionY IsInWindow IsMoved IsPressed IsTriggered IsDown IsUp "
     "IsCursorVisible"},
    {"KeyboardImp",
     "IsPressed IsTriggered IsDown IsUp AnyKey GetPressed GetTriggered GetKeyAsChar"},
    {"CollisionFrame",
     "AddCollisionData SetBoundingRectangle"},
    {"CollisionAnimation",
     "AddCollisionFrame"},
    {"CollisionActor",
     "AddCollisionAnimation"},
    {"DynamicObject",
     "SetZCollision SetPosition SetOldPosition SetOrientation SetOldOrientation SetUpdateOnIdle "
     "AddCollisionData SetBoundingRectangle SetCollisionType SetCanCollid SetCollisionActor "
     "SetCurrentCollisionFrame SetCollisionThickness SetBoundingRectangleCheckingTileMap GetCurrentHotSpot "
     "GetBoundingRectangle GetBoundingRectangleCheckingTileMap GetCanCollid GetCircles "
     "GetCurrentBoundingRectangle GetCurrentCircles GetCurrentHotSpots GetCurrentLineSegments GetHotSpots "
     "GetLineSegments"},
    {"CollisionEngine",
     "SetMaximumInterpolationValue GetMaximumInterpolationValue ObjectInCollision SetObjectZCollision "
     "GetObjectZCollision SetDynamicObjectCanCollid GetDynamicObjectCanCollid "
     "SetDynamicObjectCollisionType GetDynamicObjectCollisionType SetDynamicObjectUpdateOnIdle "
     "GetDynamicObjectUpdateOnIdle SetDynamicObjectCollisionThickness GetDynamicObjectCollisionThickness "
     "SetDynamicObjectBoundingRectangleCheckingTileMap GetDynamicObjectBoundingRectangleCheckingTileMap "
     "GetStaticLineSegments GetStaticCircles GetStaticLineSegmentsNumber GetStaticCirclesNumber "
     "GetDynamicObjectLineSegments GetDynamicObjectCircles GetDynamicObjectHotSpots "
     "GetCurrentDynamicObjectLineSegments GetCurrentDynamicObjectCircles GetCurrentDynamicObjectHotSpots "
     "SetObjectBoundingRectangle GetObjectBoundingRectangle GetCurrentObjectBoundingRectangle"},
    {"StaticCollisionCircle",
     "SetZCollision SetCircle GetCircle GetId SetUserId GetUserId GetZ_Collision"},
    {"StaticCollisionLineSegment",
     "SetZCollision SetLineSegment GetLineSegment GetId SetUserId GetUserId GetZ_Collision"},
    {"CollisionLayer",
     "GetLineSegments GetCircles GetLineSegmentsNumber GetCirclesNumber"},
    {"Tile",
     "CurrentId CurrentImage"},
    {"Cell",
     "Id MyImage"},
    {"DynamicCollisionHotSpot",
     "GetHotSpotNoFlip GetHotSpotHVFlip GetHotSpotHFlip GetHotSpotVFlip SetHotSpotNoFlip SetHotSpotHVFlip "
     "SetHotSpotHFlip SetHotSpotVFlip"},
    {"CollisionTileMap",
     "ReadInformation SetPosition SetZCollision Dimension Width Height NumberOfRows NumberOfColumns "
     "SetBoundingRectangle GetBoundingRectangle GetCell GetCellUsed GetCollidedCellId "
     "GetCollidedCellsIDWithBoundingRectangle GetCollidedCellsIDWithHotSpots GetCurrentBoundingRectangle"},
    {"PhysicsEngine",
     "AddRigidBody CloneRigidBody RemoveRigidBody AddJoint RemoveJoint AddContact RemoveContact "
     "GetRigidBody GetRigidBodyList SetMassProperties GetMassProperties SetRigidBodyOrientation "
     "GetRigidBodyOrientation SetRigidBodyVelocity GetRigidBodyVelocity SetRigidBodyAngularVelocity "
     "GetRigidBodyAngularVelocity GetRigidBodyCenterOfMass AddRigidBodyForce RemoveRigidBodyForce "
     "RemoveAllRigidBodyForces Update PostCollisionUpdate SetContactListUpdate SetContactListUpdateData "
     "GetContactListUpdateData Reset GetPlusInfinity GetMinusInfinity GetSimulationStep "
     "GetSimulationInverseStep SetMaximumSimulationStep GetMaximumSimulationStep SetAccuracy GetAccuracy "
     "SetScale GetScale GetEpsilon GetStaticBody"},
    {"MassProperties",
     "SetMass GetMass GetInverseMass SetInertia GetInertia GetInverseInertia SetCenterOfMass "
     "GetCenterOfMass"},
    {"RigidBody",
     "SetMassProperties GetMassProperties SetVelocity GetVelocity SetAngularVelocity GetAngularVelocity "
     "SetPosition GetPosition SetOrientation GetOrientation GetMatrix GetRotationMatrix GetInverseMatrix "
     "GetCenterOfMass SetData GetData AddForce RemoveForce RemoveAllForces"},
    {"Joint",
     "SetActive IsActive IsLimit GetBody1 GetBody2"},
    {"Force",
     "Initialize Evaluate Update SetPosition GetPosition GetVector GetBody GetTime SetTimeToLive "
     "GetTimeToLive GetEvaluatedForce GetEvaluatedTorque"},
    {"Forces",
     "SetBody GetBody AddForce RemoveForce RemoveAllForces UpdateForces"},
    {"Control",
     "SetPosition SetPositionX SetPositionY GetPosition GetPositionX GetPositionY SetWidth GetWidth "
     "SetHeight GetHeight SetControlSize GetControlSize SetSkin GetSkin SetText GetText SetVisible "
     "GetVisible SetFont GetFont SetModulationColor GetModulationColor SetTextModulationColor "
     "GetTextModulationColor SetOpacity GetOpacity SetEnabled GetEnabled SetName GetName SetTabStop "
     "GetTabStop SetTabIndex GetTabIndex Destroy GetRectangle GetClientRectangle GetFocused SetUserData "
     "GetUserData AddControl GetControl GetParent GetControlsCount UpdatePosition"},
    {"HUD",
     "ShowCursor IsCursorVisible AddForm GetForm IsLoading"},
    {"NRectangle",
     "LuaZeroize SetPosition GetPosition SetSize GetSize SetLeft GetLeft SetBottom GetBottom SetWidth "
     "GetWidth SetHeight GetHeight GetRight GetTop IsInside IsValid Translate Intersect"},
    {"LineSegment2D",
     "GetPointA SetPointA GetPointB SetPointB ClassifyToLineSegment Perpendicular Parallel Alligned "
     "AngleBetween ClassifyToCircle Tangent ClassifyToRay ClassifyToLine"},
    {"Circle2D",
     "GetCenter SetCenter GetRadius SetRadius ClassifyToCircle ClassifyToLineSegment"},
    {"Ray2D",
     "GetOrigin SetOrigin GetDirection SetDirection ClassifyToRay Perpendicular Parallel AngleBetween "
     "ClassifyToCircle Tangent ClassifyToLineSegment ClassifyToLine"},
    {"Line2D",
     "GetPoint SetPoint GetDirection SetDirection ClassifyToLine Perpendicular Parallel AngleBetween "
     "ClassifyToCircle Tangent ClassifyToRay ClassifyToLineSegment"},
    {"Sprite+",
     "SaveNetworkData LoadNetworkData SetFlipHorizontal GetFlipHorizontal SetFlipVertical GetFlipVertical "
     "GetCurrentFrameDelay GetFrameDelay GetFramesCount GetFrameWidth GetFrameHeight SetCurrentFrameIndex "
     "GetCurrentFrameIndex IsEndOfAnimation SetLoop GetLoop GoToFirstFrame GoToLastFrame SetAnimationSpeed "
     "GetAnimationSpeed Play Stop IsPlaying Pause IsPaused GetAnimationsCount SetCurrentAnimationIndex "
     "GetCurrentAnimationIndex SetCurrentAnimationName GetCurrentAnimationName IsInViewport SetHUDObject "
     "IsHUDObject SetCollisionActorIndex SetVisibleCollisionData GetVisibleCollisionData "
     "SetCollisionDataColor GetCollisionDataColor SetVisibleBoundingRectangle GetVisibleBoundingRectangle "
     "SetBoundingRectangleColor GetBoundingRectangleColor Clone"},
    {"Sound+",
     "SaveNetworkData LoadNetworkData GetFileName Play Stop Pause Rewind IsPlaying SetVolume GetVolume "
     "SetPitch GetPitch SetIntensity GetIntensity SetLooping GetLooping Clone"},
    {"Text+",
     "SaveNetworkData LoadNetworkData SetText GetText SetHUDObject IsHUDObject Clone"},
    {"Camera+",
     "SaveNetworkData LoadNetworkData SetFOV GetFOV UpdateFromKeyboard MakeActiveListener IsActiveListener "
     "Clone"},
    {"ParticleSystem+",
     "SaveNetworkData LoadNetworkData SetSrcBlendFactor GetSrcBlendFactor SetDstBlendFactor "
     "GetDstBlendFactor IsInViewport SetHUDObject IsHUDObject SetUseLocalCoordinates "
     "GetUseLocalCoordinates SetEmitter GetEmitter SetGravity GetGravity SetEmissionRate GetEmissionRate "
     "SetRecycleParticles GetRecycleParticles SetDestroyIfNotRecycling GetDestroyIfNotRecycling "
     "SetParticleStartingColor GetParticleStartingColor SetParticleEndingColor GetParticleEndingColor "
     "SetParticleLifeTime GetParticleLifeTime SetParticleRotationSpeed GetParticleRotationSpeed "
     "SetParticleSpeed GetParticleSpeed SetParticleStartingScale GetParticleStartingScale "
     "SetParticleEndingScale GetParticleEndingScale SetParticleDirection GetParticleDirection Reset Clone "
     "WarmUp"},
    {"Form+",
     "Close SetModal GetModal SetShowOnlyControls GetShowOnlyControls SetPicture GetPicture "
     "SetInactiveModulationColor GetInactiveModulationColor SetCloseButtonVisible GetCloseButtonVisible "
     "SetCaptionHeight GetCaptionHeight SetBottomBorderHeight GetBottomBorderHeight SetLeftBorderWidth "
     "GetLeftBorderWidth SetRightBorderWidth GetRightBorderWidth"},
    {"DynamicCollisionCircle", "SetUserId GetUserId"},
    {"DynamicCollisionLineSegment", "SetUserId GetUserId"},
    {"Emitter", "ObjectFunction GetPositionAndDirection Clone SetScript RunScript AddManagedObject"},
};

// Words are split on whitespace; empty text gives an empty list.
Names Split(const std::string& text)
{
    std::istringstream words(text);
    Names names;
    for (std::string word; words >> word;) {
        names.push_back(word);
    }
    return names;
}

// Every occurrence of a name in left is removed, and the rest keep their order.
Names Without(Names names, const std::set<std::string>& left)
{
    names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return left.count(n) != 0; }),
                names.end());
    return names;
}

// The second list is appended as is, so duplicates are kept.
Names Joined(Names first, const Names& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Every table by script name, in the order the method lists give, with the shared
// rows spelled out.
std::map<std::string, Names> ExpectedTables()
{
    std::map<std::string, Names> listed;
    for (const Listed& l : kListed) {
        listed[l.name] = Split(l.methods);
    }
    std::map<std::string, Names> tables;
    for (const auto& [name, methods] : listed) {
        // Plain rows become tables directly; the '+' rows and Emitter are used only below.
        if (name.back() != '+' && name != "Emitter") {
            tables[name] = methods;
        }
    }
    const std::set<std::string> collidedData = {"GetCollidedCircleData", "GetCollidedLineSegmentData",
                                                "GetCollidedTileMapData", "GetCollidedSpriteData"};
    // Sprite takes every GameObject row except ChangeNetworkOwner. Sound, Text, Camera and
    // ParticleSystem also lose the four collided-data getters before their own rows are appended.
    const Names gameObjectRows = Without(listed["GameObject"], {"ChangeNetworkOwner"});
    tables["Sprite"] = Joined(gameObjectRows, listed["Sprite+"]);
    for (const char* name : {"Sound", "Text", "Camera", "ParticleSystem"}) {
        tables[name] = Joined(Without(gameObjectRows, collidedData), listed[std::string(name) + "+"]);
    }
    // Button has exactly Control's rows, and RadioButton adds two. Form drops UpdatePosition
    // before appending its own rows.
    tables["Button"] = listed["Control"];
    tables["RadioButton"] = Joined(listed["Control"], {"SetChecked", "GetChecked"});
    tables["Form"] = Joined(Without(listed["Control"], {"UpdatePosition"}), listed["Form+"]);
    // Eleven entries for ten methods: "SetName" twice.
    tables["SpriteAnimation"].push_back("SetName");
    // The seven emitter tables share the Emitter row.
    for (const char* name : {"ParticleEmitter", "PointEmitter", "LineEmitter", "CircleEmitter", "DiskEmitter",
                             "RectangleEmitter", "FilledRectangleEmitter"}) {
        tables[name] = listed["Emitter"];
    }
    return tables;
}

Names Sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Walks the luaL_Reg array up to its entry with a null name; a null array gives no rows. Each row
// must carry a function.
Names RowsOf(const luaL_Reg* methods)
{
    Names rows;
    for (; methods != nullptr && methods->name != nullptr; ++methods) {
        EXPECT_NE(methods->func, nullptr) << methods->name;
        rows.emplace_back(methods->name);
    }
    return rows;
}

TEST(ScriptTables, FiftyFiveTablesHoldTheirMethodsOnce)
{
    const std::map<std::string, Names> expected = ExpectedTables();
    ASSERT_EQ(expected.size(), 55u);
    std::size_t expectedTotal = 0;
    for (const auto& [name, methods] : expected) {
        // Distinct names are counted per table, so SpriteAnimation's repeated SetName counts once
        // toward 1469.
        expectedTotal += std::set<std::string>(methods.begin(), methods.end()).size();
    }
    EXPECT_EQ(expectedTotal, 1469u);

    std::set<std::string> installed;
    for (const Zorvex::ScriptClass& scriptClass : Zorvex::GetScriptClasses()) {
        SCOPED_TRACE(scriptClass.name);
        // insert reports false for a class name already seen.
        EXPECT_TRUE(installed.insert(scriptClass.name).second) << "listed twice";
        const auto found = expected.find(scriptClass.name);
        ASSERT_NE(found, expected.end()) << "not a scriptable class";
        const Names rows = RowsOf(scriptClass.methods);
        // Sorting ignores order but keeps duplicates, so SpriteAnimation's two SetName entries
        // must both be installed.
        EXPECT_EQ(Sorted(rows), Sorted(found->second));
        std::set<std::string> distinct(rows.begin(), rows.end());
        // SpriteAnimation has 10 distinct names and 11 rows, so its extra 1 balances the check;
        // any other repeated name fails it.
        const std::size_t twice = std::string(scriptClass.name) == "SpriteAnimation" ? 1 : 0;
        EXPECT_EQ(distinct.size() + twice, rows.size()) << "a name twice";
    }
    // Each installed name was found among the expected ones and is distinct, so equal sizes mean
    // none is missing.
    EXPECT_EQ(installed.size(), expected.size());
}

// Calls the metatable's index with the method name, as a call obj:Name() does, and
// tells whether a function comes back.
bool Answers(lua_State* state, const char* scriptName, const char* method)
{
    // The metatable is looked up in the registry under the script name. Without it, only the one
    // pushed value is popped.
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return false;
    }
    lua_getfield(state, -1, "__index");
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, method);
    } else {
        // A function index is called as obj:Name() would call it, with nil standing for the
        // object. The copy is consumed by the call, so three values stay on the stack in either
        // branch.
        lua_pushvalue(state, -1);
        lua_pushnil(state);
        lua_pushstring(state, method);
        lua_call(state, 2, 1);
    }
    // The metatable, its index and what the index gave.
    const bool answers = lua_isfunction(state, -1);
    lua_pop(state, 3);
    return answers;
}

TEST(ScriptTables, EveryInstalledTableAnswersItsMethodNames)
{
    // A fresh state, apart from any game's, so only what InstallScriptClasses adds is present; it
    // is closed at the end.
    lua_State* state = luaL_newstate();
    Zorvex::InstallScriptClasses(state);
    for (const std::vector<Zorvex::ScriptClass>* list : {&Zorvex::GetScriptClasses(), &Zorvex::GetScriptClassAliases()}) {
        for (const Zorvex::ScriptClass& scriptClass : *list) {
            lua_getfield(state, LUA_REGISTRYINDEX, scriptClass.name);
            EXPECT_TRUE(lua_istable(state, -1)) << scriptClass.name << " has no metatable";
            lua_pop(state, 1);
            for (const std::string& method : RowsOf(scriptClass.methods)) {
                EXPECT_TRUE(Answers(state, scriptClass.name, method.c_str())) << scriptClass.name << ":" << method;
            }
            // An unknown name must give no function, so an index that answers every name cannot
            // pass.
            EXPECT_FALSE(Answers(state, scriptClass.name, "NoSuchMethod")) << scriptClass.name;
        }
    }
    lua_close(state);
}

TEST(ScriptTables, SubclassesPushedUnderTheirOwnNamesShareTheirBasesTable)
{
    // The joint types and Contact use Joint's table, and the three force types use Force's.
    const std::map<std::string, std::string> bases = {
        {"JointFixed", "Joint"},        {"JointNail", "Joint"},         {"JointHinge", "Joint"},
        {"JointSpring", "Joint"},       {"JointSlider", "Joint"},       {"JointAngularMotor", "Joint"},
        {"Contact", "Joint"},           {"ConstantForce", "Force"},     {"DragForce", "Force"},
        {"GravityForce", "Force"},
    };
    std::map<std::string, const luaL_Reg*> tables;
    for (const Zorvex::ScriptClass& scriptClass : Zorvex::GetScriptClasses()) {
        tables[scriptClass.name] = scriptClass.methods;
    }
    std::size_t aliases = 0;
    for (const Zorvex::ScriptClass& alias : Zorvex::GetScriptClassAliases()) {
        const auto base = bases.find(alias.name);
        if (base != bases.end()) {
            // Pointer equality: the alias must use the base's own array, not an equal copy.
            EXPECT_EQ(alias.methods, tables[base->second]) << alias.name;
            ++aliases;
        }
    }
    // Each of the ten subclasses must appear among the aliases.
    EXPECT_EQ(aliases, bases.size());
}

class ScriptClassRegistry : public GameFixture {};

TEST_F(ScriptClassRegistry, TheFrameworksClassNamesCreateTheirObjects)
{
    const char* const registered[] = {
        "Zorvex::GameObject", "Zorvex::Sprite", "Zorvex::Level",    "Zorvex::Sound", "Zorvex::Text",
        "Zorvex::Layer",      "Zorvex::Playlist", "Zorvex::JukeBox", "Zorvex::Viewport", "Zorvex::Camera",
        "Zorvex::Circle",     "Zorvex::Line",
        "Zorvex::ParticleEmitter", "Zorvex::PointEmitter", "Zorvex::LineEmitter", "Zorvex::CircleEmitter",
        "Zorvex::DiskEmitter", "Zorvex::RectangleEmitter", "Zorvex::FilledRectangleEmitter",
        "Zorvex::ParticleSystem", "Zorvex::ParticleSystemBase",
    };
    for (const char* name : registered) {
        // Each registered name must create an object whose GetClassName gives that same name; the
        // smart pointer owns the result.
        Core::SmartPointer<Core::Object> object(Core::CreateObject(name));
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
    // Game and SpriteAnimation must not be creatable by name.
    for (const char* name : {"Zorvex::Game", "Zorvex::SpriteAnimation"}) {
        EXPECT_EQ(Core::CreateObject(name), nullptr) << name;
    }
}

} // namespace
} // namespace ZorvexTests
