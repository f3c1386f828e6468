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
#include "zorvex/Zorvex_CircleEmitter.h"
#include "zorvex/Zorvex_DiskEmitter.h"
#include "zorvex/Zorvex_FilledRectangleEmitter.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_LineEmitter.h"
#include "zorvex/Zorvex_ParticleEmitter.h"
#include "zorvex/Zorvex_PointEmitter.h"
#include "zorvex/Zorvex_RectangleEmitter.h"

namespace Zorvex {

namespace {

struct ScriptClass {
    const char* name;
    const luaL_Reg* methods;
    const Lua::PropertyEntry* properties;
};

template <class T>
ScriptClass MethodsOf(const char* name)
{
    return {name, T::ScriptMethods(), nullptr};
}

template <class T>
ScriptClass MethodsAndPropertiesOf()
{
    return {T::GetScriptClassName(), T::ScriptMethods(), T::ScriptProperties()};
}

} // namespace

void InstallScriptClasses(lua_State* state)
{
    using namespace Collision2D;
    using namespace Physics2D;
    const ScriptClass classes[] = {
        MethodsOf<Math::LineSegment2D>("LineSegment2D"),
        MethodsOf<Math::Circle2D>("Circle2D"),
        MethodsOf<Math::Ray2D>("Ray2D"),
        MethodsOf<Math::Line2D>("Line2D"),
        MethodsOf<Input::KeyboardImp>("KeyboardImp"),
        MethodsOf<Input::MouseImp>("MouseImp"),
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
        MethodsOf<DynamicCollisionHotSpot>(DynamicCollisionHotSpot::GetScriptClassName()),
        {ScriptQelRect::GetScriptClassName(), nullptr, ScriptQelRect::ScriptProperties()},
        MethodsOf<PhysicsEngine>("PhysicsEngine"),
        MethodsOf<MassProperties>("MassProperties"),
        MethodsOf<RigidBody>("RigidBody"),
        MethodsOf<Joint>("Joint"),
        MethodsOf<Joint>("JointFixed"),
        MethodsOf<Joint>("JointNail"),
        MethodsOf<Joint>("JointHinge"),
        MethodsOf<Joint>("JointSpring"),
        MethodsOf<Joint>("JointSlider"),
        MethodsOf<Joint>("JointAngularMotor"),
        MethodsOf<Force>("Force"),
        MethodsOf<Force>("ConstantForce"),
        MethodsOf<Force>("DragForce"),
        MethodsOf<Force>("GravityForce"),
        MethodsOf<Forces>("Forces"),
        MethodsOf<GUI::Control>("Control"),
        MethodsOf<GUI::Form>("Form"),
        MethodsOf<GUI::Button>("Button"),
        MethodsOf<GUI::RadioButton>("RadioButton"),
        MethodsOf<GUI::HUD>("HUD"),
        MethodsOf<GUI::ScriptNRectangle>(GUI::ScriptNRectangle::GetScriptClassName()),
        MethodsOf<GameObject>("GameObject"),
        // Until their own tables come, the game objects' methods.
        MethodsOf<GameObject>("Sprite"),
        MethodsOf<GameObject>("Text"),
        MethodsOf<GameObject>("Camera"),
        MethodsOf<GameObject>("ParticleSystem"),
        MethodsOf<ParticleEmitter>("ParticleEmitter"),
        MethodsOf<PointEmitter>("PointEmitter"),
        MethodsOf<LineEmitter>("LineEmitter"),
        MethodsOf<CircleEmitter>("CircleEmitter"),
        MethodsOf<DiskEmitter>("DiskEmitter"),
        MethodsOf<RectangleEmitter>("RectangleEmitter"),
        MethodsOf<FilledRectangleEmitter>("FilledRectangleEmitter"),
    };
    for (const ScriptClass& scriptClass : classes) {
        Lua::RegisterScriptClass(state, scriptClass.name, scriptClass.methods, scriptClass.properties);
    }
}

} // namespace Zorvex
