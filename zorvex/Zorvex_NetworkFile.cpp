/*
 * Writes and reads one object inside a network record as a presence byte, the class name and the
 * object's data. On reading, the object is rebuilt by its registered class name. Game objects use
 * their network record and all other objects their saved data, the same way on both sides, so
 * writer and reader stay in step.
 */
#include "zorvex/Zorvex_NetworkFile.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "zorvex/Zorvex_GameObject.h"

namespace Zorvex {

void NetworkFile::WriteObject(Core::Object* object)
{
    if (object == nullptr) {
        *this << std::uint8_t{0};
        return;
    }
    *this << std::uint8_t{1};
    WriteString(object->GetClassName());
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        gameObject->NetworkSave(*this);
    } else {
        object->Save(*this);
    }
}

Core::Object* NetworkFile::ReadObject()
{
    std::uint8_t presence = 0;
    *this >> presence;
    // Any byte other than 0 or 1 marks a damaged record and fails the file, while byte 0 is a
    // valid null.
    if (presence != 1) {
        if (presence != 0) {
            SetError();
        }
        return nullptr;
    }
    Core::String className;
    ReadString(className);
    Core::Object* object = HasError() ? nullptr : Core::CreateObject(className.c_str());
    if (object == nullptr) {
        SetError();
        return nullptr;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        gameObject->NetworkLoad(*this);
    } else {
        object->Load(*this);
    }
    if (HasError()) {
        // A copy whose record failed is released, never handed out.
        const Core::SmartPointer<Core::Object> released(object);
        return nullptr;
    }
    return object;
}

} // namespace Zorvex
