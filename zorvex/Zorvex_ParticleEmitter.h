#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Point2D.h"
#include "core/Math_Vector2D.h"

#include <cstdint>
#include <vector>

class LuaScript;
struct luaL_Reg;

namespace Zorvex {

// Tells a particle system where each new particle starts and which way it leaves.
// The system calls Update once per step and GetPositionAndDirection once per
// particle it emits. This base asks its script (the global functions "Update" and
// "GetPositionAndDirection"); the shape emitters derive from it and draw the values
// from their shape.
//
// Scripts: the file name is relative to "\Resources\Scripts\" and must be a bare
// file name (one with a path separator or ".." runs nothing). RunScript loads it
// (or reuses the compiled chunk of a script loaded from the same path) with the
// emitter as the script's "self" and runs "Constructor". The emitter's script
// functions are called only while its script exists and is not suspended.
//
// Saved record: has script, script file name, cloned-script flag (one byte, a string,
// one byte); then one byte, 1 exactly when the managed objects follow as an int32
// count and each object's own record, after which the script's "Save" runs. Loading
// rebuilds the script when that block follows and fails the stream when the rebuilt
// script made another number of managed objects. The shapes append their fields.
class ParticleEmitter : public Core::Object {
public:
    ParticleEmitter() = default;
    // The script-constructor form: no script until RunScript.
    explicit ParticleEmitter(lua_State*) {}
    // Shape, file name and has-script flag; the script is Clone's to copy.
    ParticleEmitter(const ParticleEmitter& source);
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    // Releases the managed objects and deletes the script.
    ~ParticleEmitter() override;

    lua_State* GetScriptState() const override;
    const char* GetScriptClassName() const override { return "ParticleEmitter"; }
    // An emitter of the same class and shape; when this one runs a script, the clone
    // runs a copy of it (its own "self", clones of the managed objects under their
    // names) and its "OnClone" is called with this emitter.
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::ParticleEmitter"; }
    std::uint32_t GetSize() const override { return sizeof(ParticleEmitter); }

    // The start point and unit direction of one new particle. The base asks its
    // script; without a running script, or when the call fails, both are left as
    // they were.
    virtual void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction);
    // Calls the script's "Update" with dt; nothing without a running script.
    virtual void Update(float dt);

    // The emitter keeps a reference to the object, saves, loads and clones it with
    // its script. Null and the emitter itself are ignored.
    void AddManagedObject(Core::Object* object, const Core::String& name);
    std::size_t GetManagedObjectsCount() const { return managedObjects_.size(); }
    void SetScriptFileName(const Core::String& name) { scriptFileName_ = name; }
    const Core::String& GetScriptFileName() const { return scriptFileName_; }
    void RunScript();
    bool HasScript() const { return hasScript_; }
    LuaScript* GetScript() const { return scriptState_; }

    // The six script methods of emitters ("ParticleEmitter").
    static const luaL_Reg* ScriptMethods();

protected:
    // The script part of Clone, on a copy just made by a shape's copy constructor.
    Core::Object* FinishClone(ParticleEmitter* clone) const;

private:
    bool IsScriptRunning() const;
    // Calls the script's global function without arguments; only while it runs.
    void CallScriptFunction(const char* name);
    void CopyScriptInto(ParticleEmitter& clone) const;
    void LoadManagedObjects(Core::File& file, std::int32_t count);

    std::vector<Core::SmartPointer<Core::Object>> managedObjects_;
    std::vector<Core::String> managedObjectNames_;
    bool scriptCloned_ = false;
    LuaScript* scriptState_ = nullptr;
    Core::String scriptFileName_;
    bool hasScript_ = false;
};

} // namespace Zorvex
