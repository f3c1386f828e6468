/*
 * Builds the tables of the script classes and registers them in a Lua state. Two static lists are
 * built on the first call to their getters. The first holds the classes, each with its own method
 * table and, for some, a property table. The second holds the aliases, which reuse a base class's
 * method table under other names or carry properties only. InstallScriptClasses walks both lists
 * and registers every entry under its name, so an object pushed under any of these names finds its
 * metatable. Both lists are returned by reference and live until the program exits.
 */
#include "zorvex/Zorvex_ScriptClasses.h"

#include "collision/Collision_Cell.h"
#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_QelRectScript.h"
#include "collision/Collision_StaticCollisionCircle.h"
#include "collision/Collision_StaticCollisionLineSegment.h"
#include "collision/Collision_Tile.h"
#include "collision/Collision_TileMap.h"
#include "core/Math_Circle2D.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_NRectangleScript.h"
#include "gui/Gui_RadioButton.h"
#include "core/Math_Line2D.h"
#include "core/Math_LineSegment2D.h"
#include "core/Math_Ray2D.h"
#include "input/Internal_Keyboard.h"
#include "input/Internal_Mouse.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_CircleEmitter.h"
#include "zorvex/Zorvex_DiskEmitter.h"
#include "zorvex/Zorvex_FilledRectangleEmitter.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_LineEmitter.h"
#include "zorvex/Zorvex_ParticleEmitter.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_PointEmitter.h"
#include "zorvex/Zorvex_QelBroadcast.h"
#include "zorvex/Zorvex_QelGroup.h"
#include "zorvex/Zorvex_QelNet.h"
#include "zorvex/Zorvex_QelPlayer.h"
#include "zorvex/Zorvex_RectangleEmitter.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_SpriteAnimation.h"
#include "zorvex/Zorvex_Text.h"
#include "zorvex/Zorvex_Viewport.h"

namespace Zorvex {

namespace {

// Pairs a class's method table with a name chosen by the caller and a null property table. The
// name can differ from the class, as in the aliases that give Joint's or Force's table several
// names.
template <class T>
ScriptClass MethodsOf(const char* name)
{
    return {name, T::ScriptMethods(), nullptr};
}

// Used for the classes that also have property tables: the name, the methods and the properties
// all come from the class itself.
template <class T>
ScriptClass MethodsAndPropertiesOf()
{
    return {T::GetScriptClassName(), T::ScriptMethods(), T::ScriptProperties()};
}

} // namespace

const std::vector<ScriptClass>& GetScriptClasses()
{
    using namespace Collision2D;
    using namespace Physics2D;
    // A function-local static: it is built on the first call and shared by every later call, so
    // each T::ScriptMethods() here runs only once. The order of the entries is the order in which
    // InstallScriptClasses registers them.
    static const std::vector<ScriptClass> classes = {
        MethodsOf<GameObject>("GameObject"),
        MethodsOf<Sprite>("Sprite"),
        MethodsOf<Sound>("Sound"),
        MethodsOf<Text>("Text"),
        MethodsOf<Camera>("Camera"),
        MethodsOf<ParticleSystem>("ParticleSystem"),
        MethodsOf<Level>("Level"),
        MethodsOf<Layer>("Layer"),
        MethodsOf<Game>("Game"),
        MethodsOf<JukeBox>("JukeBox"),
        MethodsOf<Viewport>("Viewport"),
        MethodsOf<SpriteAnimation>("SpriteAnimation"),
        MethodsOf<ParticleEmitter>("ParticleEmitter"),
        MethodsOf<PointEmitter>("PointEmitter"),
        MethodsOf<LineEmitter>("LineEmitter"),
        MethodsOf<CircleEmitter>("CircleEmitter"),
        MethodsOf<DiskEmitter>("DiskEmitter"),
        MethodsOf<RectangleEmitter>("RectangleEmitter"),
        MethodsOf<FilledRectangleEmitter>("FilledRectangleEmitter"),
        MethodsOf<QelPlayer>("QelPlayer"),
        MethodsOf<QelGroup>("QelGroup"),
        MethodsOf<QelNet>("QelNet"),
        MethodsOf<QelBroadcast>("QelBroadcast"),
        MethodsOf<Input::MouseImp>("MouseImp"),
        MethodsOf<Input::KeyboardImp>("KeyboardImp"),
        MethodsOf<CollisionFrame>(CollisionFrame::GetScriptClassName()),
        MethodsOf<CollisionAnimation>(CollisionAnimation::GetScriptClassName()),
        MethodsOf<CollisionActor>(CollisionActor::GetScriptClassName()),
        MethodsOf<DynamicObject>(DynamicObject::GetScriptClassName()),
        MethodsOf<CollisionEngine>(CollisionEngine::GetScriptClassName()),
        MethodsAndPropertiesOf<DynamicCollisionCircle>(),
        MethodsAndPropertiesOf<DynamicCollisionLineSegment>(),
        MethodsAndPropertiesOf<StaticCollisionCircle>(),
        MethodsAndPropertiesOf<StaticCollisionLineSegment>(),
        MethodsOf<CollisionLayer>(CollisionLayer::GetScriptClassName()),
        MethodsAndPropertiesOf<Tile>(),
        MethodsAndPropertiesOf<Cell>(),
        MethodsOf<TileMap>(TileMap::GetScriptClassName()),
        MethodsOf<PhysicsEngine>("PhysicsEngine"),
        MethodsOf<MassProperties>("MassProperties"),
        MethodsOf<RigidBody>("RigidBody"),
        MethodsOf<Joint>("Joint"),
        MethodsOf<Force>("Force"),
        MethodsOf<Forces>("Forces"),
        MethodsOf<GUI::Control>("Control"),
        MethodsOf<GUI::Form>("Form"),
        MethodsOf<GUI::Button>("Button"),
        MethodsOf<GUI::RadioButton>("RadioButton"),
        MethodsOf<GUI::HUD>("HUD"),
        MethodsOf<GUI::ScriptNRectangle>(GUI::ScriptNRectangle::GetScriptClassName()),
        MethodsOf<DynamicCollisionHotSpot>(DynamicCollisionHotSpot::GetScriptClassName()),
        MethodsOf<Math::LineSegment2D>("LineSegment2D"),
        MethodsOf<Math::Circle2D>("Circle2D"),
        MethodsOf<Math::Ray2D>("Ray2D"),
        MethodsOf<Math::Line2D>("Line2D"),
    };
    // The vector lives until the program exits, so callers may keep the reference.
    return classes;
}

const std::vector<ScriptClass>& GetScriptClassAliases()
{
    using namespace Physics2D;
    // Eleven entries. The first has a null method table and only properties. The other ten reuse
    // Joint's or Force's method table under the name those objects are pushed with, so a joint
    // pushed as "JointHinge" gets Joint's methods. None of the ten has a property table.
    static const std::vector<ScriptClass> aliases = {
        {Collision2D::ScriptQelRect::GetScriptClassName(), nullptr, Collision2D::ScriptQelRect::ScriptProperties()},
        MethodsOf<Joint>("JointFixed"),
        MethodsOf<Joint>("JointNail"),
        MethodsOf<Joint>("JointHinge"),
        MethodsOf<Joint>("JointSpring"),
        MethodsOf<Joint>("JointSlider"),
        MethodsOf<Joint>("JointAngularMotor"),
        MethodsOf<Joint>("Contact"),
        MethodsOf<Force>("ConstantForce"),
        MethodsOf<Force>("DragForce"),
        MethodsOf<Force>("GravityForce"),
    };
    return aliases;
}

void InstallScriptClasses(lua_State* state)
{
    // The two-pointer initializer list lets one loop body serve both lists. Fetching them here
    // builds them if this is their first use, and classes are registered before aliases.
    for (const std::vector<ScriptClass>* list : {&GetScriptClasses(), &GetScriptClassAliases()}) {
        for (const ScriptClass& scriptClass : *list) {
            // Null method or property tables are passed on as they are. The entry's name is the
            // key under which the pushed objects' metatables are found.
            Lua::RegisterScriptClass(state, scriptClass.name, scriptClass.methods, scriptClass.properties);
        }
    }
}

} // namespace Zorvex
