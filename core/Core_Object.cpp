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

int Object::PushToScript(lua_State* state)
{
    return PushScriptObject(state, this, GetScriptClassName());
}

void Object::DeletingDestructor(unsigned flags)
{
    const std::uint32_t size = GetSize();
    this->~Object();
    if ((flags & 1U) != 0) {
        Free(this, size);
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
