#include "zorvex/Zorvex_ParticleEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "script/Lua_ScriptEngine.h"

QEL_REGISTER_CLASS(Zorvex::ParticleEmitter, "Zorvex::ParticleEmitter")

namespace Zorvex {

ParticleEmitter::ParticleEmitter(const ParticleEmitter& source)
    : Core::Object(source),
      scriptFileName_(source.scriptFileName_),
      hasScript_(source.hasScript_)
{
}

ParticleEmitter::~ParticleEmitter()
{
    managedObjects_.clear();
    managedObjectNames_.clear();
    Lua::DeleteScript(scriptState_);
}

Core::Object* ParticleEmitter::Clone() const
{
    return FinishClone(QEL_NEW ParticleEmitter(*this));
}

Core::Object* ParticleEmitter::FinishClone(ParticleEmitter* clone) const
{
    if (hasScript_ && scriptState_ != nullptr) {
        CopyScriptInto(*clone);
    }
    return clone;
}

void ParticleEmitter::AddManagedObject(Core::Object* object, const Core::String& name)
{
    // The emitter itself would keep itself alive.
    if (object == nullptr || object == this) {
        return;
    }
    managedObjects_.emplace_back(object);
    managedObjectNames_.push_back(name);
}

void ParticleEmitter::Save(Core::File& file)
{
    file << hasScript_ << scriptFileName_ << scriptCloned_;
    // The managed objects belong to the running script; the flag and the count let
    // the reader take exactly what was written.
    const bool managedObjectsFollow = hasScript_ && IsScriptRunning();
    file << managedObjectsFollow;
    if (!managedObjectsFollow) {
        return;
    }
    file << static_cast<std::int32_t>(managedObjects_.size());
    for (const Core::SmartPointer<Core::Object>& object : managedObjects_) {
        object->Save(file);
    }
    CallScriptFunction("Save");
}

void ParticleEmitter::Load(Core::File& file)
{
    bool managedObjectsFollow = false;
    file >> hasScript_ >> scriptFileName_ >> scriptCloned_ >> managedObjectsFollow;
    if (!managedObjectsFollow || file.HasError()) {
        return;
    }
    std::int32_t count = 0;
    if (!file.ReadCount(count)) {
        return;
    }
    if (hasScript_ && !scriptFileName_.empty()) {
        RunScript();
    }
    LoadManagedObjects(file, count);
    if (!file.HasError() && IsScriptRunning()) {
        CallScriptFunction("Load");
    }
}

void ParticleEmitter::LoadManagedObjects(Core::File& file, std::int32_t count)
{
    // The rebuilt script must have made the objects the saved one had: their records
    // carry no length, so any other number leaves the rest of the stream unreadable.
    const std::size_t made = IsScriptRunning() ? managedObjects_.size() : 0;
    if (static_cast<std::size_t>(count) != made) {
        file.SetError();
        return;
    }
    for (std::size_t i = 0; i < made; ++i) {
        managedObjects_[i]->Load(file);
    }
}

} // namespace Zorvex
