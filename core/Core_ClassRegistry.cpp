/*
 * Keeps the process-wide table from class name to creator function and makes objects through it.
 * Each QEL_REGISTER_CLASS registrar copies itself into the table reached through Get while static
 * objects are constructed, and CreateObject later looks a name up and calls the stored creator.
 */
#include "core/Core_ClassRegistry.h"

#include "core/Core_Object.h"

namespace Core {

namespace {
// Creator of the default registrar, so a placeholder entry makes no object.
Object* CreateNothing() { return nullptr; }
} // namespace

ClassRegistrar::ClassRegistrar() : className(""), creator(&CreateNothing) {}

ClassRegistrar::ClassRegistrar(const char* name, ObjectCreator create) : className(name), creator(create)
{
    ClassRegistry::Get().registrars_.emplace(name, *this);
}

ClassRegistry& ClassRegistry::Get()
{
    // Built on the first call, so registrars in any source file can register during static
    // initialisation, whatever order those files are initialised in.
    static ClassRegistry registry;
    return registry;
}

ClassRegistrar& ClassRegistry::FindOrInsert(const char* className)
{
    auto found = registrars_.find(className);
    if (found != registrars_.end()) {
        return found->second;
    }
    return registrars_.emplace(className, ClassRegistrar()).first->second;
}

bool ClassRegistry::Contains(const char* className) const
{
    return registrars_.find(className) != registrars_.end();
}

std::vector<const char*> ClassRegistry::GetClassNames() const
{
    std::vector<const char*> names;
    names.reserve(registrars_.size());
    for (const auto& entry : registrars_) {
        names.push_back(entry.first.c_str());
    }
    return names;
}

Object* CreateObject(const char* className)
{
    if (className == nullptr || !ClassRegistry::Get().Contains(className)) {
        return nullptr;
    }
    return ClassRegistry::Get().FindOrInsert(className).creator();
}

} // namespace Core
