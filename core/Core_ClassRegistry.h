#pragma once

#include <map>
#include <string>
#include <vector>

namespace Core {

class Object;

using ObjectCreator = Object* (*)();

// One registered class: its qualified name and the function that makes a new instance.
struct ClassRegistrar {
    ClassRegistrar();
    // Registers the class; a name that is already registered keeps its first creator.
    ClassRegistrar(const char* className, ObjectCreator creator);

    const char* className;
    ObjectCreator creator;
};

// Process-wide map from class name to creator, built on first use.
class ClassRegistry {
public:
    static ClassRegistry& Get();

    // The registrar stored under the name; an unknown name gets a default registrar first.
    ClassRegistrar& FindOrInsert(const char* className);
    bool Contains(const char* className) const;
    std::vector<const char*> GetClassNames() const;

private:
    friend struct ClassRegistrar;
    // std::string orders byte by byte as unsigned characters, as strcmp does.
    std::map<std::string, ClassRegistrar> registrars_;
};

// Makes an object by its registered class name; null for a name nobody registered.
Object* CreateObject(const char* className);

} // namespace Core

// Registers a default-constructible class under its qualified name, e.g.
// QEL_REGISTER_CLASS(Zorvex::GameObject, "Zorvex::GameObject") in the class's source file.
// The registrar's name is numbered by __COUNTER__, which stays unique when several source
// files are compiled as one (the libraries' unity builds).
#define QEL_CONCAT_INNER(a, b) a##b
#define QEL_CONCAT(a, b) QEL_CONCAT_INNER(a, b)
#define QEL_REGISTER_CLASS(Type, Name)                                                        \
    namespace {                                                                               \
    const ::Core::ClassRegistrar QEL_CONCAT(classRegistrar_, __COUNTER__)(                    \
        Name, []() -> ::Core::Object* { return new (__FILE__, __LINE__) Type(); });           \
    }
