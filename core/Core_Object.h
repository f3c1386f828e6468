#pragma once

#include "core/Core_Base.h"

#include <cstdint>

namespace Core {

class File;

// Reference-counted base of nearly every engine and game class.
// A new object has count 0 and belongs to nobody until the first SmartPointer takes it.
// The count is never copied or assigned.
class Object : public Base {
public:
    Object() = default;
    Object(const Object&) : Base(), referenceCount_(0) {}
    Object& operator=(const Object&) { return *this; }
    // An object that was pushed to a script empties the script's userdata of it.
    ~Object() override;

    int PushToScript(lua_State* state) override;

    // Destroys the object; with bit 0 of the flags set its memory goes back to the pool.
    virtual void DeletingDestructor(unsigned flags);
    virtual Object* Clone() const;
    virtual void Save(File& file);
    virtual void Load(File& file);
    virtual const char* GetClassName() const { return "Object"; }
    virtual std::uint32_t GetSize() const { return sizeof(Object); }

    // The name under which scripts know the class; "Object" unless a class says otherwise.
    virtual const char* GetScriptClassName() const { return "Object"; }

    void AddRef() { ++referenceCount_; }
    void Release()
    {
        if (referenceCount_-- == 1) {
            DeletingDestructor(1);
        }
    }
    std::int32_t GetReferenceCount() const { return referenceCount_; }
    // True once the object was pushed to a script (its userdata then follows it until it goes).
    bool IsPushedToScript() const { return pushedToScript_; }

    // Engine objects draw their memory from the pool under the memory lock.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const char* sourceFile, int line);
    static void operator delete(void* block, std::size_t size);
    static void operator delete(void* block, const char* sourceFile, int line);

private:
    friend std::uint64_t ScriptSerialOf(Object& object);

    std::int32_t referenceCount_ = 0;
    // Set by the first push into a script; the script layer then tracks the object.
    bool pushedToScript_ = false;
};

// Allocates an engine object from the pool, recording the allocation site.
#define QEL_NEW new (__FILE__, __LINE__)

} // namespace Core
