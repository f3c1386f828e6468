#include "core/Core_Object.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_Memory.h"
#include "core/Core_ScriptObject.h"

namespace Core {

QEL_REGISTER_CLASS(Object, "Object")

int Base::PushToScript(lua_State* state)
{
    return PushScriptObject(state, this, "Object");
}

Object::~Object()
{
    if (pushedToScript_) {
        ForgetScriptObject(*this);
    }
}

int Object::PushToScript(lua_State* state)
{
    return PushScriptObject(state, this, GetScriptClassName());
}

// The memory goes back through the class's sized operator delete, which receives
// the true size of the most-derived class; classes that do not override GetSize
// (the applications) therefore still return their block to the right pool.
void Object::DeletingDestructor(unsigned flags)
{
    if ((flags & 1U) != 0) {
        delete this;
    } else {
        this->~Object();
    }
}

Object* Object::Clone() const
{
    return new (__FILE__, __LINE__) Object();
}

void Object::Save(File&) {}

void Object::Load(File&) {}

void* Object::operator new(std::size_t size)
{
    return Allocate(static_cast<std::uint32_t>(size));
}

void* Object::operator new(std::size_t size, const char* sourceFile, int line)
{
    return AllocateTracked(static_cast<std::uint32_t>(size), sourceFile, line);
}

void Object::operator delete(void* block, std::size_t size)
{
    Free(block, static_cast<std::uint32_t>(size));
}

void Object::operator delete(void* block, const char* sourceFile, int line)
{
    FreeTracked(block, sourceFile, line);
}

} // namespace Core
